#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// A designer data file of the game (assets/levels.json, assets/tuning.json): found where the game keeps its
// assets, read with a bound on its size, and parsed strictly, so that a bad file gives one message naming the file
// and the place in it.
class DataFile {
public:
    // Names a place in the file for a message, from the path of keys and list positions (written in decimal) that
    // leads to it: {"levels", "3", "maxSpeed"} might be "level 4: \"maxSpeed\"".
    using Namer = std::function<std::string(const std::vector<std::string>& path)>;
    // Joins the path with dots and quotes it: "\"camera.pitch\"".
    static std::string PlainName(const std::vector<std::string>& path);

    // Parses `text` as JSON. NUL bytes (a data file is text) and keys given twice (the parser would keep the last)
    // are refused too; *error then begins with `fileName` and says where, with `where` naming a repeated key.
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& fileName, const Namer& where,
                                               std::string* error);
    // The whole of `file`, at most `maxBytes`; *error says why not ("<file>: cannot be read: ...").
    static std::optional<std::string> Read(const std::filesystem::path& file, size_t maxBytes, std::string* error);

    // Where the game looks for its data file `name`, in order: assets/NAME beside the program, then in the source
    // tree the program was built from.
    static std::vector<std::filesystem::path> GameFileCandidates(std::string_view name);
    // The first candidate that exists is the one used; if it is not a readable regular file (a directory, a
    // dangling link) that is an error naming it, and the later candidates are not tried.
    static std::optional<std::filesystem::path>
    Locate(std::string_view name, const std::vector<std::filesystem::path>& candidates, std::string* error);
};

} // namespace lr
