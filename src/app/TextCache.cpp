#include "app/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace lr {

namespace {

constexpr int64_t kForgetAfterFrames = 180;

} // namespace

TextCache::~TextCache() {
    for (auto& [key, label] : _labels)
        if (label.texture)
            glDeleteTextures(1, &label.texture);
    for (auto& [size, font] : _fonts)
        if (font)
            TTF_CloseFont(font);
    if (_ttfStarted)
        TTF_Quit();
}

bool TextCache::Open(const std::string& fontFile, std::string* error) {
    if (!_ttfStarted) {
        if (TTF_Init() != 0) {
            *error = std::string("the text renderer cannot start: ") + TTF_GetError();
            return false;
        }
        _ttfStarted = true;
    }
    TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 32);
    if (!probe) {
        *error = "the font " + fontFile + " cannot be opened: " + TTF_GetError();
        return false;
    }
    _fontFile = fontFile;
    _fonts[32] = probe;
    return true;
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), pixelSize);
    if (font)
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    _fonts[pixelSize] = font;
    return font;
}

const TextCache::Label* TextCache::Get(const std::string& text, int pixelSize) {
    if (!open() || text.empty())
        return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(text, pixelSize);
    auto it = _labels.find(key);
    if (it != _labels.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture ? &it->second : nullptr;
    }
    Label& label = _labels[key];
    label.lastUsed = _frame;
    TTF_Font* font = Font(pixelSize);
    if (!font)
        return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered)
        return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return nullptr;
    std::vector<uint8_t> coverage(static_cast<size_t>(surface->w) * surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            coverage[static_cast<size_t>(y) * surface->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    label.size = {surface->w, surface->h};
    SDL_FreeSurface(surface);

    glGenTextures(1, &label.texture);
    glBindTexture(GL_TEXTURE_2D, label.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, label.size.x, label.size.y, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return &label;
}

void TextCache::EndFrame() {
    ++_frame;
    if (_frame % 60 != 0)
        return;
    for (auto it = _labels.begin(); it != _labels.end();) {
        if (_frame - it->second.lastUsed > kForgetAfterFrames) {
            if (it->second.texture)
                glDeleteTextures(1, &it->second.texture);
            it = _labels.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lr
