/*
 * Loads integer settings from a text file into a sorted map and writes them back as a whole. Open
 * passes the text it read to Parse; problems found there lead to KeepDamaged, which copies the
 * text aside and flushes a clean file, while a directory or an oversized file goes to MoveAside.
 * Set, Delete and DeleteAll change the map and raise the dirty flag, which Flush tests before it
 * replaces the file. Unusable sets a second flag that makes Flush refuse changes until the next
 * Open.
 */
#include "platform/core/Store.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/InputFile.h"
#include "platform/core/Log.h"
#include "platform/core/Quote.h"

#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {

namespace {

constexpr std::string_view kHeader = "lanerider-prefs 1";
// The trailing space belongs to the marker: it keeps an entry such as endless=1 from being taken
// for the end line.
constexpr std::string_view kEnd = "end ";
constexpr int kMaxAside = 10000;
constexpr size_t kMaxLoggedProblems = 20;

std::string OsError(int error) {
    return std::strerror(error);
}

std::string AtLine(int line, const std::string& problem) {
    return "line " + std::to_string(line) + ": " + problem;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The number must fill the whole text. from_chars takes no leading space or plus sign, so "12x",
// "+5" and an empty text all fail. Ignore `value` after a failure: for "12x" it already holds 12.
template <class T> bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Renames without ever replacing an existing file. 0 when done, otherwise the errno (EEXIST when taken).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The kernel checks the target and renames in one step, so no file can appear between the two.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These three errors mean that the flag is not supported here; any other one, EEXIST included,
    // is the real answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // The file system lacks the no-replace flag: check first. Only this game writes in its data directory.
    struct stat info {};
    // lstat does not follow links, so even a link that points nowhere counts as a taken name.
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Writes `text` to a new file that must not exist yet. 0 when done, otherwise the errno (EEXIST when taken).
int CopyNoReplace(std::string_view text, const std::filesystem::path& to) {
    // O_EXCL makes creation fail with EEXIST when the name is taken, which tells
    // SetAsideUnderFreeName to try the next number. Mode 0600 keeps the copy to the user who runs
    // the game.
    FileDescriptor fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return errno;
    if (const int error = fd.WriteAll(text); error != 0)
        return error;
    // The copy must reach the disk before success is reported, because KeepDamaged then replaces
    // the original. errno is taken into the return value before the destructor of `fd` runs.
    return ::fsync(fd.get()) == 0 ? fd.Close() : errno;
}

// Tries prefs.txt.corrupt-1, -2, ... with `place` until one is free. The name used, or empty with `error` set.
std::filesystem::path SetAsideUnderFreeName(const std::filesystem::path& file,
                                            const std::function<int(const std::filesystem::path&)>& place,
                                            std::string& error) {
    for (int n = 1; n <= kMaxAside; ++n) {
        std::filesystem::path aside = file;
        // += on a path appends text without a separator, so the result stays in the same
        // directory, where a rename crosses no file system.
        aside += ".corrupt-" + std::to_string(n);
        const int result = place(aside);
        // A taken name moves on to the next number; any other error ends the search at once.
        if (result == EEXIST)
            continue;
        if (result == 0)
            return aside;
        error = "cannot keep it as " + aside.string() + ": " + OsError(result);
        return {};
    }
    error = "cannot keep it aside: names up to " + file.filename().string() + ".corrupt-" + std::to_string(kMaxAside) +
            " are taken";
    return {};
}

// Reads one key=value line into `values`; returns what is wrong with it, or an empty string.
std::string ParseEntry(std::string_view line, int lineNumber, std::map<std::string, int, std::less<>>& values,
                       std::map<std::string, int, std::less<>>& lineOfKey) {
    // The first '=' splits the line, so "a=b=3" gives the key "a" and the bad number "b=3".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "not a key=value line " + Quote(line);
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view number = Trim(line.substr(equals + 1));
    if (!Store::IsValidKey(key))
        return "bad key " + Quote(key);
    int value = 0;
    if (!ParseNumber(number, value)) {
        // The second, 64-bit parse just picks the message: 3000000000 fits it but not an int and
        // is out of range, while "12x" fails both and is a bad number.
        int64_t wide = 0;
        return (ParseNumber(number, wide) ? "value out of range for " : "bad number for ") + Quote(key) + ": " +
               Quote(number);
    }
    // The first good value wins. This comes after the number check, so a bad line does not claim
    // its key: "a=x" followed by "a=5" loads 5.
    if (const auto first = lineOfKey.find(key); first != lineOfKey.end())
        return "duplicate key " + Quote(key) + " (the value on line " + std::to_string(first->second) + " is kept)";
    lineOfKey.emplace(key, lineNumber);
    values.emplace(key, value);
    return {};
}

} // namespace

Store::Store(Log& log) : _log(log) {}

bool Store::IsValidKey(std::string_view key) {
    if (key.empty())
        return false;
    for (const char c : key) {
        // Bytes above 127 are rejected whether char is signed or not: they are either negative,
        // and so below the space, or greater than '~'.
        if (c <= ' ' || c > '~' || c == '=' || c == '#')
            return false;
    }
    return true;
}

// For a=1 and b=2 the text is the header, "a=1", "b=2" and "end 2", each with its newline. Parse
// reads that back without a problem, provided the keys are valid.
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

// Collects problems and reads on, so one bad line does not cost the others. Just an empty text or
// a header of another format ends it early, with `values` left empty.
std::vector<std::string> Store::Parse(std::string_view text, std::map<std::string, int, std::less<>>& values) {
    values.clear();
    std::vector<std::string> problems;
    if (text.empty()) {
        problems.push_back(AtLine(1, "the file is empty"));
        return problems;
    }
    std::map<std::string, int, std::less<>> lineOfKey;
    size_t entryLines = 0; // good or bad, as the end line counts them
    int endLine = 0;
    bool afterEndReported = false;
    int lineNumber = 0;
    for (size_t position = 0; position < text.size();) {
        ++lineNumber;
        const size_t newline = text.find('\n', position);
        if (newline == std::string_view::npos) {
            // The game ends every line it writes, so this one was cut off, perhaps inside its value.
            problems.push_back(AtLine(lineNumber, "cut off before its newline: " + Quote(text.substr(position))));
            // The fragment is neither loaded nor counted: "a=12" may be what is left of "a=123".
            break;
        }
        std::string_view line = text.substr(position, newline - position);
        position = newline + 1;
        // Trim drops spaces and tabs but not '\r', which would otherwise spoil the header
        // comparison and the numbers.
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        if (lineNumber == 1) {
            if (line == kHeader)
                continue;
            if (line.starts_with("lanerider-prefs")) {
                problems.push_back(AtLine(1, "written in another format " + Quote(line) + ", so nothing is read"));
                return problems;
            }
            problems.push_back(AtLine(1, "the header \"" + std::string(kHeader) + "\" is missing"));
        }
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.starts_with(kEnd)) {
            size_t count = 0;
            if (endLine != 0)
                problems.push_back(
                    AtLine(lineNumber, "a second end line (the first is on line " + std::to_string(endLine) + ")"));
            else if (!ParseNumber(Trim(line.substr(kEnd.size())), count))
                problems.push_back(AtLine(lineNumber, "bad end line " + Quote(line)));
            else if (count != entryLines)
                problems.push_back(AtLine(lineNumber, "the end line counts " + std::to_string(count) + " entries but " +
                                                          std::to_string(entryLines) +
                                                          " came before it (lines are missing or were added)"));
            // Even a bad or miscounted end line is remembered, so it is not reported as missing
            // too. The first one stays the reference for later messages.
            endLine = endLine == 0 ? lineNumber : endLine;
            continue;
        }
        // Counted before parsing, so a line damaged in place still matches the count: three
        // entries with one unreadable agree with "end 3", and just the bad line is reported.
        ++entryLines;
        if (endLine != 0 && !afterEndReported) {
            problems.push_back(AtLine(lineNumber, "settings after the end line (read all the same)"));
            afterEndReported = true;
        }
        if (std::string problem = ParseEntry(line, lineNumber, values, lineOfKey); !problem.empty())
            problems.push_back(AtLine(lineNumber, problem));
    }
    // The number after the last line read is where the end line was expected.
    if (endLine == 0)
        problems.push_back(AtLine(lineNumber + 1, "the end line is missing (the file may be cut off)"));
    return problems;
}

// Resets all state first, so a store can be opened again; changes not yet flushed to the earlier
// file are dropped.
bool Store::Open(const std::filesystem::path& file) {
    _file = file;
    _values.clear();
    _dirty = false;
    _unusable = false;

    InputFile::Result read = InputFile::Read(_file, kMaxFileBytes);
    switch (read.status) {
    case InputFile::Status::Absent:
        // The path is kept, so the first Flush after a change creates the file.
        return true;
    case InputFile::Status::Read:
        break;
    case InputFile::Status::NotAFile:
    case InputFile::Status::TooLarge:
        return MoveAside(_file.string() + " " + read.problem);
    case InputFile::Status::Failed:
    case InputFile::Status::Stopped:
        if (read.osError == EACCES || read.osError == EPERM)
            return Unusable("cannot read " + _file.string() + ": " + read.problem +
                            " (the file is not damaged and is left as it is; let the game read it)");
        return Unusable("cannot read " + _file.string() + ": " + read.problem);
    }
    const std::vector<std::string> problems = Parse(read.text, _values);
    // The right side runs just when there are problems; a clean file is left untouched and the
    // store stays clean.
    return problems.empty() || KeepDamaged(read.text, problems);
}

// Renames instead of copying, as there is no text to copy and a directory can be renamed as well.
// That frees the name for the next save, and the values are still empty from Open.
bool Store::MoveAside(const std::string& problem) {
    std::string error;
    const std::filesystem::path aside = SetAsideUnderFreeName(
        _file, [&](const std::filesystem::path& to) { return RenameNoReplace(_file, to); }, error);
    if (aside.empty())
        return Unusable(problem + "; " + error);
    _log.Write("prefs: " + problem + "; moved it to " + aside.string() + " and started with empty settings");
    return true;
}

// Copies the text Open already read instead of moving the file, so the damaged original keeps its
// place until Flush replaces it. A kill in between loses nothing.
bool Store::KeepDamaged(std::string_view text, const std::vector<std::string>& problems) {
    for (size_t i = 0; i < problems.size() && i < kMaxLoggedProblems; ++i)
        _log.Write("prefs: " + _file.string() + " " + problems[i]);
    // With 25 problems, 20 are logged one by one and this line reports the other 5.
    if (problems.size() > kMaxLoggedProblems)
        _log.Write("prefs: " + _file.string() + ": " + std::to_string(problems.size() - kMaxLoggedProblems) +
                   " more problems");
    const std::string damaged = _file.string() + " is damaged";
    std::string error;
    const std::filesystem::path aside = SetAsideUnderFreeName(
        _file, [&](const std::filesystem::path& to) { return CopyNoReplace(text, to); }, error);
    if (aside.empty())
        return Unusable(damaged + "; " + error);
    _log.Write("prefs: " + damaged + "; kept its " + std::to_string(_values.size()) +
               " good settings, saved a copy as " + aside.string() + " and wrote a clean file");
    // The clean file takes the damaged one's place at once, so the good values are safe from here on.
    _dirty = true;
    // Parse fills the map without marking the store dirty, and Flush skips a store that is not,
    // hence the flag above. If the write fails the flag stays set, so a later Flush tries again.
    Flush();
    return true;
}

// Returns false so that callers can end with it. Values already loaded stay readable and can still
// be changed in memory.
bool Store::Unusable(const std::string& problem) {
    _log.Write("prefs: " + problem + "; settings will not be saved");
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
        // Setting the value a key already has leaves the flag alone, so it causes no file write.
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
    // Clearing an empty store changes nothing, so it must not cause a write either.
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
    // Tested after the dirty flag, so an unusable store without changes still reports success and
    // logs nothing.
    if (_unusable) {
        _log.Write("prefs: not saving " + _file.string() + ": the store could not be opened");
        return false;
    }
    std::string error = AtomicFile::Replace(_file, Serialize(_values));
    if (!error.empty()) {
        _log.Write("prefs: cannot save " + _file.string() + ": " + error);
        return false;
    }
    // Cleared after the replace has succeeded; clearing it earlier would make the next Flush skip
    // values that were not saved.
    _dirty = false;
    return true;
}

} // namespace lr
