/*
 * Checks a bottom-up frame, copies it in reverse row order into an opaque buffer, then writes that
 * to a temporary file which takes the final name only once it is complete.
 */
#include "app/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <system_error>

namespace lr {

bool Screenshot::SavePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& pixels,
                         std::string* error) {
    const size_t row = static_cast<size_t>(width) * 4;
    // The first two tests also cover a negative width, whose `row` has wrapped to a huge number. A
    // 2 by 3 frame must hold exactly 24 bytes, or the copies below would read past the end.
    if (width <= 0 || height <= 0 || pixels.size() != row * static_cast<size_t>(height)) {
        *error = "no frame was drawn to save in " + file.string();
        return false;
    }
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    pixels.data() + static_cast<size_t>(height - 1 - y) * row, row);
    // Every pixel opaque: the window shows no transparency, and viewers would show it.
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (!stbi_write_png(temporary.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        *error = "cannot write the screenshot " + file.string();
        return false;
    }
    std::error_code code;
    std::filesystem::rename(temporary, file, code);
    if (code) {
        *error = "cannot write the screenshot " + file.string() + ": " + code.message();
        // `code` is reused here, so the message has to be built from it first.
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

} // namespace lr
