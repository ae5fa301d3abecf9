#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lr {

// Saves a frame as a PNG file.
class Screenshot {
public:
    // `pixels` are RGBA8 rows from the bottom, as GL reads them; the file has them from the top. The file is
    // written beside its final name and renamed over it, so a failed write leaves no half picture. On failure
    // sets *error to a message naming the file.
    static bool SavePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& pixels,
                        std::string* error);
};

} // namespace lr
