#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lr {

// Replaces a file so that a kill at any moment leaves either the old content or the new: the text goes to a
// temporary file beside it, which is synced and renamed over it, and the rename is made durable.
class AtomicFile {
public:
    // Empty when done; otherwise the operating system's reason (the temporary file is removed again).
    static std::string Replace(const std::filesystem::path& file, std::string_view text);
};

} // namespace lr
