#pragma once

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace lr {

// Text drawn by SDL_ttf into shared GL textures (pages), one place a label text, pixel size and shadow drop, kept
// while they are drawn, so that every label of a screen comes from one texture and goes in one draw. A page holds
// two channels: red the text's coverage, green the same shape `drop` pixels lower, its shadow; the UI shader
// colours both.
class TextCache {
public:
    struct Label {
        GLuint texture = 0; // the page
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::ivec2 size{0}; // pixels, the shadow's drop included
        int64_t lastUsed = 0;
        size_t page = 0;
    };

    // Pixels a page spans each way, unless a label needs more.
    static constexpr int kPageSize = 1024;

    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // Opens the font file; on failure sets *error naming the file and why.
    bool Open(const std::string& fontFile, std::string* error);
    bool open() const { return !_fontFile.empty(); }

    // The label of `text` (UTF-8, '\n' breaks lines) at `pixelSize` (the em size, 4..400) with its shadow `drop`
    // pixels below it (0..16), or null when there is nothing to draw.
    const Label* Get(const std::string& text, int pixelSize, int drop);
    // Ends a frame: labels not asked for in the last few seconds of frames are released, and a page left with
    // none is used afresh.
    void EndFrame();

private:
    // A texture that labels are packed into, in shelves from the top.
    struct Page {
        GLuint texture = 0;
        glm::ivec2 size{0};
        int x = 0, shelfY = 0, shelfHeight = 0;
        int labels = 0; // live labels on it
    };

    TTF_Font* Font(int pixelSize);
    // Where a block of `size` pixels goes: the page and the corner; a new page when none has room.
    std::pair<size_t, glm::ivec2> Place(glm::ivec2 size);

    std::string _fontFile;
    std::map<int, TTF_Font*> _fonts;
    std::map<std::tuple<std::string, int, int>, Label> _labels;
    std::vector<Page> _pages;
    int64_t _frame = 0;
    bool _ttfStarted = false;
};

} // namespace lr
