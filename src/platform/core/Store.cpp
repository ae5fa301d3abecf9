#include "platform/core/Store.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {

namespace {

constexpr std::string_view kHeader = "lanerider-prefs 1";
constexpr std::string_view kEnd = "end ";

std::string OsError(int error) {
    return std::strerror(error);
}

// Bad file text shown in a log line: short, on one line, printable.
std::string Quote(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string quoted = "'";
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            quoted += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            quoted += escaped;
        }
    }
    if (text.size() > kMax)
        quoted += "...";
    return quoted + "'";
}

std::string AtLine(int line, const std::string& problem) {
    return "line " + std::to_string(line) + ": " + problem;
}

template <class T> bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

enum class ReadResult { Absent, Read, Unreadable, Unusable };

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Absent;
        error = OsError(errno);
        return ReadResult::Unusable;
    }
    // Opening a pipe or device could block or never end.
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return ReadResult::Unreadable;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = OsError(errno);
        return ReadResult::Unreadable;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = OsError(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return ReadResult::Read;
}

// Renames without ever replacing an existing file. 0 when done, otherwise the errno (EEXIST when taken).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // The file system lacks the no-replace flag: check first. Only this game writes in its data directory.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

Store::Store(Log& log) : _log(log) {}

bool Store::IsValidKey(std::string_view key) {
    if (key.empty())
        return false;
    for (const char c : key) {
        if (c <= ' ' || c > '~' || c == '=' || c == '#')
            return false;
    }
    return true;
}

std::string Store::Serialize(const std::map<std::string, int, std::less<>>& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += key;
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    text += kEnd;
    text += std::to_string(values.size());
    text += '\n';
    return text;
}

std::string Store::Parse(std::string_view text, std::map<std::string, int, std::less<>>& values) {
    values.clear();
    if (text.empty())
        return AtLine(1, "the file is empty");
    std::map<std::string, int, std::less<>> parsed;
    std::string_view previousKey;
    int lineNumber = 0;
    bool ended = false;
    size_t position = 0;
    while (position < text.size()) {
        ++lineNumber;
        const size_t newline = text.find('\n', position);
        if (newline == std::string_view::npos)
            return AtLine(lineNumber, "cut off before its newline");
        const std::string_view line = text.substr(position, newline - position);
        position = newline + 1;
        if (ended)
            return AtLine(lineNumber, "text after the end line");
        if (lineNumber == 1) {
            if (line != kHeader)
                return AtLine(1, "bad header " + Quote(line));
            continue;
        }
        if (line.starts_with(kEnd)) {
            size_t count = 0;
            if (!ParseNumber(line.substr(kEnd.size()), count))
                return AtLine(lineNumber, "bad end line " + Quote(line));
            if (count != parsed.size()) {
                return AtLine(lineNumber, "the end line counts " + std::to_string(count) + " entries but " +
                                              std::to_string(parsed.size()) + " came before it");
            }
            ended = true;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return AtLine(lineNumber, "not a key=value line " + Quote(line));
        const std::string_view key = line.substr(0, equals);
        const std::string_view number = line.substr(equals + 1);
        if (!IsValidKey(key))
            return AtLine(lineNumber, "bad key " + Quote(key));
        int value = 0;
        if (!ParseNumber(number, value)) {
            int64_t wide = 0;
            if (ParseNumber(number, wide))
                return AtLine(lineNumber, "value out of range " + Quote(number));
            return AtLine(lineNumber, "bad number " + Quote(number));
        }
        if (!previousKey.empty() && key <= previousKey) {
            return AtLine(lineNumber, (key == previousKey ? "duplicate key " : "key out of order ") + Quote(key));
        }
        parsed.emplace(key, value);
        previousKey = key;
    }
    if (!ended)
        return AtLine(lineNumber + 1, "the end line is missing (truncated file)");
    values = std::move(parsed);
    return {};
}

bool Store::Open(const std::filesystem::path& file) {
    _file = file;
    _values.clear();
    _dirty = false;
    _unusable = false;

    std::string text;
    std::string error;
    switch (ReadWholeFile(_file, text, error)) {
    case ReadResult::Absent:
        return true;
    case ReadResult::Unusable:
        _log.Write("prefs: cannot use " + _file.string() + ": " + error + "; settings will not be saved");
        _unusable = true;
        return false;
    case ReadResult::Unreadable:
        return SetAside("cannot read " + _file.string() + " (" + error + ")");
    case ReadResult::Read:
        break;
    }
    const std::string problem = Parse(text, _values);
    if (problem.empty())
        return true;
    return SetAside(_file.string() + " is corrupt at " + problem);
}

bool Store::SetAside(const std::string& problem) {
    constexpr int kMaxAside = 10000;
    for (int n = 1; n <= kMaxAside; ++n) {
        std::filesystem::path aside = _file;
        aside += ".corrupt-" + std::to_string(n);
        const int error = RenameNoReplace(_file, aside);
        if (error == EEXIST)
            continue;
        if (error == 0) {
            _log.Write("prefs: " + problem + "; moved it to " + aside.string() + " and started with empty settings");
            return true;
        }
        _log.Write("prefs: " + problem + "; cannot move it to " + aside.string() + ": " + OsError(error) +
                   "; settings will not be saved");
        _unusable = true;
        return false;
    }
    _log.Write("prefs: " + problem + "; cannot move it aside: names up to " + _file.filename().string() + ".corrupt-" +
               std::to_string(kMaxAside) + " are taken; settings will not be saved");
    _unusable = true;
    return false;
}

bool Store::Has(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int Store::Get(std::string_view key) const {
    return Get(key, 0);
}

int Store::Get(std::string_view key, int fallback) const {
    const auto found = _values.find(key);
    return found == _values.end() ? fallback : found->second;
}

void Store::Set(std::string_view key, int value) {
    assert(IsValidKey(key) && "stored setting keys are printable ASCII without space, '=' or '#'");
    const auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(key, value);
    } else if (found->second != value) {
        found->second = value;
    } else {
        return;
    }
    _dirty = true;
}

void Store::Delete(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end())
        return;
    _values.erase(found);
    _dirty = true;
}

void Store::DeleteAll() {
    if (_values.empty())
        return;
    _values.clear();
    _dirty = true;
}

bool Store::Flush() {
    if (!_dirty)
        return true;
    if (_file.empty()) {
        _dirty = false;
        return true;
    }
    if (_unusable) {
        _log.Write("prefs: not saving " + _file.string() + ": the store could not be opened");
        return false;
    }
    std::string error = AtomicFile::Replace(_file, Serialize(_values));
    if (!error.empty()) {
        _log.Write("prefs: cannot save " + _file.string() + ": " + error);
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace lr
