#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lr {

// Where the store, analytics and logs live.
class DataDirectory {
public:
    // $XDG_DATA_HOME/lanerider, else ~/.local/share/lanerider (the same place the window build uses). With
    // neither variable set it is lanerider-data in the current directory, made absolute, and `note` (when given)
    // says so, for the log.
    static std::filesystem::path Default(std::string* note = nullptr);
    // Creates the directory if needed and checks that files can be written in it. Empty on success, otherwise a
    // message that names the path and the reason.
    static std::string Prepare(const std::filesystem::path& directory);
};

} // namespace lr
