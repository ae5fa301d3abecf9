/*
 * Takes a data file from a bare name to a JSON document in three steps: Locate picks one path from
 * the candidates, Read loads its text, and Parse turns the text into JSON. Each step returns an
 * empty optional on failure and puts one message in the caller's error string, so a caller chains
 * them and stops at the first empty result. Parse watches the parser's events as it goes, because
 * a key given twice no longer shows in the finished document.
 */
#include "scenes/DataFile.h"

#include "platform/core/InputFile.h"
#include "platform/core/Quote.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <system_error>

namespace lr {

namespace {

using nlohmann::json;

// Finds the first key given twice in one object while the parser reads the text, and gives the path to it.
class RepeatedKeyFinder {
public:
    // Keeps a stack of the containers open at this point of the text. In
    // {"levels":[{"a":1},{"a":1,"a":2}]} closing the first entry moves the list index to 1, so the
    // last "a" gives the path levels, 1, a.
    bool OnEvent(json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            _open.push_back({false, 0, {}, {}});
            break;
        case json::parse_event_t::array_start:
            _open.push_back({true, 0, {}, {}});
            break;
        case json::parse_event_t::key: {
            Container& object = _open.back();
            // The key is stored before the duplicate test because Path reads it from the stack.
            object.key = parsed.get<std::string>();
            if (!object.keys.insert(object.key).second && !_found)
                _found = Path();
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // The closed container is itself an element of the one around it, so it is popped
            // before the count moves on.
            _open.pop_back();
            NextElement();
            break;
        case json::parse_event_t::value:
            NextElement();
            break;
        }
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    }

    // The path to the first key given twice, that key last.
    const std::optional<std::vector<std::string>>& found() const { return _found; }

private:
    struct Container {
        bool isArray;
        size_t index;    // of the element being read, in an array
        std::string key; // being read, in an object
        std::set<std::string> keys;
    };

    // Does nothing inside an object, where the key marks the place, or once the root has closed.
    void NextElement() {
        if (!_open.empty() && _open.back().isArray)
            ++_open.back().index;
    }

    std::vector<std::string> Path() const {
        std::vector<std::string> path;
        for (const Container& open : _open)
            path.push_back(open.isArray ? std::to_string(open.index) : open.key);
        return path;
    }

    std::vector<Container> _open;
    std::optional<std::vector<std::string>> _found;
};

// "line 3, column 7" of a byte offset.
std::string LineAndColumn(std::string_view text, size_t offset) {
    const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + long(offset), '\n'));
    const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string WithoutExceptionTag(const std::string& what) {
    // nlohmann's messages start with "[json.exception.parse_error.101] ".
    if (!what.empty() && what[0] == '[') {
        size_t end = what.find("] ");
        if (end != std::string::npos)
            return what.substr(end + 2);
    }
    return what;
}

std::nullopt_t Failed(std::string* error, const std::string& message) {
    // A null error discards the message. The returned nullopt converts to whichever optional the
    // caller returns.
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::string DataFile::PlainName(const std::vector<std::string>& path) {
    std::string name;
    for (const std::string& part : path)
        name += (name.empty() ? "" : ".") + part;
    return Quote(name);
}

std::optional<json> DataFile::Parse(std::string_view text, const std::string& fileName, const Namer& where,
                                    std::string* error) {
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        return Failed(error, fileName + ": holds a NUL byte at " + LineAndColumn(text, nul) + " (a data file is text)");
    json root;
    RepeatedKeyFinder repeated;
    try {
        root = json::parse(text.begin(), text.end(), [&repeated](int, json::parse_event_t event, json& parsed) {
            return repeated.OnEvent(event, parsed);
        });
    } catch (const json::exception& e) {
        // Catching the library's base exception covers a number overflow such as 1e999 as well as
        // a syntax error, which are thrown as different types.
        return Failed(error, fileName + ": not valid JSON: " + Escape(WithoutExceptionTag(e.what()), 200));
    }
    // Reached once the whole text has parsed, so a syntax error is reported ahead of a repeated
    // key.
    if (repeated.found())
        return Failed(error, fileName + ": " + where(*repeated.found()) + " is given twice (each field once)");
    return root;
}

std::optional<std::string> DataFile::Read(const std::filesystem::path& file, size_t maxBytes, std::string* error) {
    InputFile::Result read = InputFile::Read(file, maxBytes);
    if (read.status != InputFile::Status::Read)
        return Failed(error, file.string() + ": cannot be read: " + read.problem);
    return std::move(read.text);
}

std::vector<std::filesystem::path> DataFile::GameFileCandidates(std::string_view name) {
    std::vector<std::filesystem::path> candidates;
    std::error_code code;
    // The error_code form does not throw; on failure the candidate beside the program is left out.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", code);
    if (!code)
        candidates.push_back(program.parent_path() / "assets" / name);
#ifdef LR_SOURCE_DIR
    candidates.push_back(std::filesystem::path(LR_SOURCE_DIR) / "assets" / name);
#else
    // This file is src/scenes/DataFile.cpp of the source tree; the compiler is given its full path.
    std::filesystem::path here(__FILE__);
    // Three steps up from the source file lead to the root of the tree. A relative path would
    // depend on the working directory, so it adds no candidate.
    if (here.is_absolute())
        candidates.push_back(here.parent_path().parent_path().parent_path() / "assets" / name);
#endif
    return candidates;
}

std::optional<std::filesystem::path>
DataFile::Locate(std::string_view name, const std::vector<std::filesystem::path>& candidates, std::string* error) {
    const std::string file(name);
    std::string looked;
    for (const std::filesystem::path& candidate : candidates) {
        struct stat entry {};
        // lstat looks at the link itself, so a dangling link counts as found and ends the search;
        // the stat below follows it to its target.
        if (::lstat(candidate.c_str(), &entry) != 0) {
            looked += (looked.empty() ? "" : ", ") + candidate.string();
            continue;
        }
        // The first one there is the one meant; a broken one is reported rather than passed over.
        struct stat info {};
        const bool leads = ::stat(candidate.c_str(), &info) == 0;
        std::string found = candidate.string();
        if (S_ISLNK(entry.st_mode)) {
            std::error_code code;
            found += " (a link to " + std::filesystem::read_symlink(candidate, code).string() + ")";
        }
        if (!leads)
            return Failed(error, file + ": found " + found + ", which leads nowhere");
        if (!S_ISREG(info.st_mode))
            return Failed(error, file + ": found " + found + ", which is not a regular file");
        return candidate;
    }
    return Failed(error, file + ": not found (looked in " + (looked.empty() ? std::string("no place") : looked) + ")");
}

} // namespace lr
