/*
 * Turns text into rectangles of shared GL textures and keeps them for reuse. Open has to succeed
 * first; Get then looks a label up and, when it is new, renders it through SDL_ttf, asks Place for
 * room and uploads it. EndFrame, called once a frame, drives the ageing of labels and lets empty
 * pages be filled again. The GL calls need a current context, in the destructor too.
 */
#include "app/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace lr {

namespace {

// EndFrame sweeps on every 60th frame, so an unused label goes 181 to 240 frames after its last
// use.
constexpr int64_t kForgetAfterFrames = 180;
constexpr int kPadding = 1; // clear pixels round each label, so that filtering never reads a neighbour

} // namespace

TextCache::~TextCache() {
    for (Page& page : _pages)
        if (page.texture)
            glDeleteTextures(1, &page.texture);
    // Fonts are closed before TTF_Quit shuts the library down; a size that failed to open is
    // stored as null.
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
    // Set only now, so open() stays false after a failure and Open can be tried again with another
    // file.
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
    // A null is stored too, so a size that fails is not tried again from disk.
    _fonts[pixelSize] = font;
    return font;
}

// Packs the block onto the first page with room. On a page 1024 wide with x at 1000, a block 50
// wide starts a new shelf below the tallest block of the old one. Single blocks are not given
// back; space returns when EndFrame resets an empty page.
std::pair<size_t, glm::ivec2> TextCache::Place(glm::ivec2 size) {
    for (size_t i = 0; i < _pages.size(); ++i) {
        Page& page = _pages[i];
        if (page.x + size.x > page.size.x) { // the shelf is full: the next one down
            page.shelfY += page.shelfHeight;
            page.x = page.shelfHeight = 0;
        }
        if (page.x + size.x <= page.size.x && page.shelfY + size.y <= page.size.y) {
            glm::ivec2 corner(page.x, page.shelfY);
            page.x += size.x;
            page.shelfHeight = std::max(page.shelfHeight, size.y);
            return {i, corner};
        }
    }
    Page page;
    page.size = glm::max(glm::ivec2(kPageSize), size);
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, page.size.x, page.size.y, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    page.x = size.x;
    page.shelfHeight = size.y;
    _pages.push_back(page);
    return {_pages.size() - 1, glm::ivec2(0)};
}

const TextCache::Label* TextCache::Get(const std::string& text, int pixelSize, int drop) {
    if (!open() || text.empty())
        return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    drop = std::clamp(drop, 0, 16);
    auto key = std::make_tuple(text, pixelSize, drop);
    auto it = _labels.find(key);
    if (it != _labels.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture ? &it->second : nullptr;
    }
    // Entered before rendering, so a failure stays as a label with no texture and is not repeated
    // each frame. Map nodes do not move, so the returned pointer holds until EndFrame erases the
    // label.
    Label& label = _labels[key];
    label.lastUsed = _frame;
    TTF_Font* font = Font(pixelSize);
    if (!font)
        return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered)
        return nullptr;
    // This format puts alpha in the top byte of each 32-bit pixel, where the shift below reads it.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return nullptr;
    // The text in red, and below it by `drop` the same coverage in green for the shadow.
    const glm::ivec2 textSize(surface->w, surface->h);
    const glm::ivec2 size = textSize + glm::ivec2(0, drop);
    const glm::ivec2 block = size + 2 * kPadding;
    std::vector<uint8_t> pixels(static_cast<size_t>(block.x) * block.y * 2, 0);
    SDL_LockSurface(surface);
    for (int y = 0; y < textSize.y; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < textSize.x; ++x) {
            const uint8_t coverage = static_cast<uint8_t>(row[x] >> 24);
            // Two bytes a pixel: with a drop of 3 and a block 50 wide, the green byte lies 3 * 50
            // * 2 + 1 = 301 bytes after the red one.
            const size_t at = (static_cast<size_t>(y + kPadding) * block.x + x + kPadding) * 2;
            pixels[at] = coverage;
            pixels[at + static_cast<size_t>(drop) * block.x * 2 + 1] = coverage;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);

    auto [page, corner] = Place(block);
    Page& target = _pages[page];
    glBindTexture(GL_TEXTURE_2D, target.texture);
    // Rows are packed: a block 51 wide has rows of 102 bytes, which the default alignment of 4
    // would read as 104.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, block.x, block.y, GL_RG, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    ++target.labels;
    label.texture = target.texture;
    label.page = page;
    label.size = size;
    const glm::vec2 pageSize(target.size);
    label.uvMin = glm::vec2(corner + kPadding) / pageSize;
    label.uvMax = glm::vec2(corner + kPadding + size) / pageSize;
    return &label;
}

void TextCache::EndFrame() {
    ++_frame;
    if (_frame % 60 != 0)
        return;
    for (auto it = _labels.begin(); it != _labels.end();) {
        if (_frame - it->second.lastUsed > kForgetAfterFrames) {
            // A label that failed to render was never counted on a page.
            if (it->second.texture)
                --_pages[it->second.page].labels;
            it = _labels.erase(it);
        } else {
            ++it;
        }
    }
    // A page with no labels left is packed afresh; what it held is written over as labels come.
    for (Page& page : _pages) {
        if (page.labels == 0)
            page.x = page.shelfY = page.shelfHeight = 0;
    }
}

} // namespace lr
