#pragma once

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace lr {

// Text drawn by SDL_ttf into GL textures, one per label text and pixel size, kept while they are drawn. The
// textures hold coverage only (one channel); the UI shader colours them.
class TextCache {
public:
    struct Label {
        GLuint texture = 0;
        glm::ivec2 size{0}; // pixels
        int64_t lastUsed = 0;
    };

    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // Opens the font file; on failure sets *error naming the file and why.
    bool Open(const std::string& fontFile, std::string* error);
    bool open() const { return !_fontFile.empty(); }

    // The label of `text` (UTF-8, '\n' breaks lines) at `pixelSize` (the em size, 4..400), or null when there
    // is nothing to draw.
    const Label* Get(const std::string& text, int pixelSize);
    // Ends a frame: labels not asked for in the last few seconds of frames are released.
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize);

    std::string _fontFile;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::pair<std::string, int>, Label> _labels;
    int64_t _frame = 0;
    bool _ttfStarted = false;
};

} // namespace lr
