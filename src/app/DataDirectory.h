#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lr {

// Where the store, analytics and logs live.
class DataDirectory {
public:
    // $XDG_DATA_HOME/lanerider, else ~/.local/share/lanerider (the same place the window build uses).
    static std::filesystem::path Default();
    // Creates the directory if needed and checks that files can be written in it. Empty on success, otherwise a
    // message that names the path and the reason.
    static std::string Prepare(const std::filesystem::path& directory);
};

} // namespace lr
