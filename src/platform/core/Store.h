#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

class Log;

// The stored settings: integer values by text key, kept in one text file (prefs.txt in the data directory).
// Writes are visible at once; Flush makes them durable by replacing the file atomically, so a kill at any moment
// leaves either the old content or the new.
//
// File format, made so that damage and truncation show:
//   lanerider-prefs 1
//   key=value          (one line per entry, sorted by key, value a decimal 32-bit int)
//   end N              (N = number of entries; the file ends with this line and its newline)
// The reader is forgiving where a person edits the file by hand: keys in any order, blank lines, spaces around
// the `=` and Windows line ends are fine. A line it cannot use is skipped and reported with its line number;
// every good line is still loaded.
class Store {
public:
    explicit Store(Log& log);
    // Does not flush: the app flushes explicitly on a clean quit, and a crash must not write half-made state.
    ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Loads the file; an absent file gives an empty store. When some lines are bad, each one is logged with its
    // line number, the good ones are loaded, the damaged file is kept under a free name (prefs.txt.corrupt-1, -2,
    // ...; never overwriting) and a clean file with the good values takes its place. Something that is not a file
    // (a directory) or too large to be one is moved aside the same way and the store starts empty. All of that
    // still returns true. False only when the store cannot be used at all (the reason is logged): the file cannot
    // be read (permission; it is not called corrupt and is left alone), or a damaged file cannot be kept aside.
    // Flush then refuses, so a file the game could not read is never overwritten.
    bool Open(const std::filesystem::path& file);

    bool Has(std::string_view key) const;
    // 0 when absent.
    int Get(std::string_view key) const;
    int Get(std::string_view key, int fallback) const;
    // The key must be valid (IsValidKey); callers taking keys from outside check them first.
    void Set(std::string_view key, int value);
    void Delete(std::string_view key);
    void DeleteAll();

    // Writes the values to the file if anything changed since the last flush. On failure logs one line naming the
    // path and the OS error, keeps the values and stays dirty, and returns false. A store that was never opened
    // lives in memory only: its flush just marks it clean.
    bool Flush();
    bool dirty() const { return _dirty; }

    const std::map<std::string, int, std::less<>>& values() const { return _values; }
    const std::filesystem::path& file() const { return _file; }

    // Non-empty printable ASCII with no space, '=' or '#'.
    static bool IsValidKey(std::string_view key);

    // The file text for the given values, and the reader for it: Parse loads every good line into `values` and
    // returns what is wrong, one "line N: ..." entry per problem (empty for a clean file).
    static std::string Serialize(const std::map<std::string, int, std::less<>>& values);
    static std::vector<std::string> Parse(std::string_view text, std::map<std::string, int, std::less<>>& values);

    // A larger file is not a settings file (a few hundred bytes is usual).
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

private:
    bool MoveAside(const std::string& problem);
    bool KeepDamaged(std::string_view text, const std::vector<std::string>& problems);
    bool Unusable(const std::string& problem);

    Log& _log;
    std::filesystem::path _file;
    std::map<std::string, int, std::less<>> _values;
    bool _dirty = false;
    bool _unusable = false;
};

} // namespace lr
