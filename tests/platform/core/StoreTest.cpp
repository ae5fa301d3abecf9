/*
 * Checks how a Store keeps integer settings in a text file made of a header, sorted key=value
 * lines and an end line with their count. The tests prepare a file by hand or through Flush, open
 * it, then compare the values, the bytes on disk, the names in the directory and the log lines
 * caught by the fixture's sink. Open may start empty, keep the good lines of a damaged file, move
 * aside what is no settings file, or refuse; after a refusal Flush must fail too. The last test
 * accepts only one of two complete value sets from a store that flushes over and over.
 */
#include "platform/core/Store.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/KillDuringWrites.h"
#include "platform/core/Log.h"
#include "platform/core/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {
namespace {

using Values = std::map<std::string, int, std::less<>>;

using test::ReadAll;
using test::WriteAll;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { log.AddSink(capture); }

    // Members are built from top to bottom, and file takes its path from dir, so dir has to come
    // first. Destruction runs the other way, so the directory is removed last.
    test::TempDir dir;
    std::filesystem::path file = dir / "prefs.txt";
    Log log;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(StoreTest, FlushedValuesComeBackAfterReopening) {
    Store store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.values().empty());
    // Opening a path where nothing exists succeeds with no values and must not create the file;
    // only a flush does that.
    EXPECT_FALSE(std::filesystem::exists(file));

    // Set in the order level, coins, cycle, the keys are expected in sorted order on disk. The two
    // extremes show that the whole int range survives the trip through text.
    store.Set("level", 3);
    store.Set("coins", INT_MAX);
    store.Set("cycle", INT_MIN);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(ReadAll(file), "lanerider-prefs 1\ncoins=2147483647\ncycle=-2147483648\nlevel=3\nend 3\n");

    Store reopened(log);
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.values(), store.values());
    EXPECT_FALSE(reopened.dirty());
    EXPECT_TRUE(capture->lines().empty());
}

TEST_F(StoreTest, ReadsWritesAndDeletes) {
    Store store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.Has("coins"));
    EXPECT_EQ(store.Get("coins"), 0);
    EXPECT_EQ(store.Get("coins", 7), 7);

    // Setting 0 must store an entry even though Get already answers 0 for an absent key. The
    // difference shows in Has, and in Get("coins", 7), which now gives 0 instead of the fallback
    // 7.
    store.Set("coins", 0);
    EXPECT_TRUE(store.Has("coins"));
    EXPECT_EQ(store.Get("coins", 7), 0);
    store.Set("sound", -1);
    EXPECT_EQ(store.Get("sound"), -1);

    store.Delete("coins");
    EXPECT_FALSE(store.Has("coins"));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadAll(file), "lanerider-prefs 1\nsound=-1\nend 1\n");

    // Unchanged values and deletes of absent keys leave nothing to flush, and a clean flush writes nothing.
    store.Set("sound", -1);
    store.Delete("coins");
    EXPECT_FALSE(store.dirty());
    // With the file removed, any write would bring it back, so its absence after Flush proves that
    // nothing was written.
    std::filesystem::remove(file);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file));

    // The store still holds sound=-1, so clearing it is a real change. The flush writes a complete
    // file with no entries, ending in "end 0".
    store.DeleteAll();
    EXPECT_TRUE(store.values().empty());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadAll(file), "lanerider-prefs 1\nend 0\n");
}

TEST_F(StoreTest, KeyRules) {
    EXPECT_TRUE(Store::IsValidKey("levelsComplete"));
    EXPECT_TRUE(Store::IsValidKey("a.b-c_1"));
    // A key may not hold the characters the format itself uses, such as '=' between key and value
    // or the newline that ends an entry. The empty key, blanks, '#' and bytes outside ASCII are
    // refused as well.
    for (const char* bad : {"", "two words", "a=b", "a#b", "tab\there", "caf\xc3\xa9", "line\n"}) {
        EXPECT_FALSE(Store::IsValidKey(bad)) << bad;
    }
}

TEST_F(StoreTest, DamagedFilesKeepEveryGoodLineAndACopyOfTheDamage) {
    struct Problem {
        int line;
        std::string fragment;
    };
    // One damaged text, the values that must survive it and the problems to be logged, in the
    // order they are expected. A fragment is only a part of its message, so the rest of the
    // wording may change.
    struct Case {
        const char* name;
        std::string text;
        Values kept;
        std::vector<Problem> problems;
    };
    const std::string header = "lanerider-prefs 1\n";
    // The end count covers rejected entries too: "bad number" keeps one of two settings, yet "end
    // 2" draws no complaint. A last line without a newline is dropped even if it parses, since
    // level=3 could be the start of level=35. The first of two duplicates wins. A header with
    // another number gives up the whole file, while a missing header does not. The binary text
    // passes its length of 8 because it starts with a zero byte, which would otherwise end the
    // string.
    const Case cases[] = {
        {"empty file", "", {}, {{1, "the file is empty"}}},
        {"another format", "lanerider-prefs 2\ncoins=5\nend 1\n", {}, {{1, "written in another format"}}},
        {"no header",
         "coins=5\nlevel=2\nend 2\n",
         {{"coins", 5}, {"level", 2}},
         {{1, "the header \"lanerider-prefs 1\" is missing"}}},
        {"binary junk",
         std::string("\0\xff\x01junk\n", 8),
         {},
         {{1, "header"}, {1, "not a key=value line \"\\x00\\xff\\x01junk\""}, {2, "the end line is missing"}}},
        {"cut off inside a line",
         header + "coins=12\nlev",
         {{"coins", 12}},
         {{3, "cut off before its newline: \"lev\""}, {4, "the end line is missing"}}},
        {"cut off before the end line",
         header + "coins=12\nlevel=3\n",
         {{"coins", 12}, {"level", 3}},
         {{4, "the end line is missing (the file may be cut off)"}}},
        {"cut off value", header + "coins=12\nlevel=3", {{"coins", 12}}, {{3, "cut off"}, {4, "end line"}}},
        {"bad number",
         header + "coins=12x\nlevel=3\nend 2\n",
         {{"level", 3}},
         {{2, "bad number for \"coins\": \"12x\""}}},
        {"empty value", header + "coins=\nend 1\n", {}, {{2, "bad number for \"coins\": \"\""}}},
        {"out of range",
         header + "coins=2147483648\nlevel=-3\nend 2\n",
         {{"level", -3}},
         {{2, "value out of range for \"coins\": \"2147483648\""}}},
        {"no equals sign", header + "coins 12\nend 1\n", {}, {{2, "not a key=value line \"coins 12\""}}},
        {"bad key", header + "co#ins=1\nsound=1\nend 2\n", {{"sound", 1}}, {{2, "bad key \"co#ins\""}}},
        {"duplicate key",
         header + "coins=1\nlevel=4\ncoins=2\nend 3\n",
         {{"coins", 1}, {"level", 4}},
         {{4, "duplicate key \"coins\" (the value on line 2 is kept)"}}},
        {"wrong count", header + "coins=1\nend 2\n", {{"coins", 1}}, {{3, "the end line counts 2 entries but 1"}}},
        {"bad end line", header + "coins=1\nend one\n", {{"coins", 1}}, {{3, "bad end line \"end one\""}}},
        {"two end lines", header + "coins=1\nend 1\nend 1\n", {{"coins", 1}}, {{4, "a second end line"}}},
        {"settings after the end",
         header + "coins=1\nend 1\nlevel=2\n",
         {{"coins", 1}, {"level", 2}},
         {{4, "settings after the end line"}}},
        {"escape sequences", header + "\x1b[2J=1\nend 1\n", {}, {{2, "bad key \"\\x1b[2J\""}}},
        {"a huge token", header + "coins=" + std::string(300'000, '9') + "\nend 1\n", {}, {{2, "(300000 bytes)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture->Clear();
        WriteAll(file, c.text);
        // The first free number is 1 in each round only because the copy is removed at the end of
        // the loop body.
        const auto aside = dir / "prefs.txt.corrupt-1";

        Store store(log);
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(store.values(), c.kept);
        // Open has already written the kept values back, so nothing is left for a flush.
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(ReadAll(aside), c.text);
        EXPECT_EQ(ReadAll(file), Store::Serialize(c.kept)); // the clean file is written at once

        const std::vector<std::string>& lines = capture->lines();
        // One line for each problem and a closing summary. The assertion has to stop the test
        // here, because the loop below indexes lines by problem number.
        ASSERT_EQ(lines.size(), c.problems.size() + 1);
        for (size_t i = 0; i < c.problems.size(); ++i) {
            const std::string where = file.string() + " line " + std::to_string(c.problems[i].line) + ": ";
            EXPECT_NE(lines[i].find(where), std::string::npos) << lines[i];
            EXPECT_NE(lines[i].find(c.problems[i].fragment), std::string::npos) << lines[i];
        }
        EXPECT_NE(lines.back().find(file.string() + " is damaged; kept its " + std::to_string(c.kept.size()) +
                                    " good settings"),
                  std::string::npos)
            << lines.back();
        EXPECT_NE(lines.back().find(aside.string()), std::string::npos) << lines.back();
        for (const std::string& line : lines) {
            // Damaged text is quoted in shortened form: the token of 300,000 digits must still
            // give a line under 300 characters, and that limit includes the path of the temporary
            // directory.
            EXPECT_LT(line.size(), 300u);
            // Control bytes from the file must reach the log escaped. A raw byte above 0x7f fails
            // whether char is signed or not: it is either negative or not below 0x7f.
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; })) << line;
        }
        std::filesystem::remove(aside);
    }
}

// Windows line ends, blank lines and blanks around keys and values are all accepted. Blank lines
// do not count as entries, so "end 3" matches the three settings, and no copy is put aside.
TEST_F(StoreTest, AHandEditedFileLoadsWithoutComplaint) {
    WriteAll(file, "lanerider-prefs 1\r\n\nlevel = 3\r\n  coins=5\t\nsound=0\n\nend 3\n");
    Store store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.values(), (Values{{"coins", 5}, {"level", 3}, {"sound", 0}}));
    // The message after << is evaluated only when the expectation fails, so indexing the first
    // line cannot go wrong on an empty log.
    EXPECT_TRUE(capture->lines().empty()) << capture->lines()[0];
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.txt"});
}

TEST_F(StoreTest, ManyBadLinesAreLoggedUpToALimit) {
    std::string text = "lanerider-prefs 1\ncoins=7\n";
    for (int i = 0; i < 100; ++i)
        text += "junk\n";
    WriteAll(file, text + "end 101\n");
    Store store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.values(), (Values{{"coins", 7}}));
    // The first 20 bad lines are logged one by one, then one line stands for the other 80, then
    // comes the summary: 20 + 1 + 1 = 22. "end 101" counts the 100 bad lines and the good one, so
    // it adds no problem of its own.
    ASSERT_EQ(capture->lines().size(), 22u);
    EXPECT_NE(capture->lines()[20].find("80 more problems"), std::string::npos) << capture->lines()[20];
}

TEST_F(StoreTest, EachBadFileGetsANameNotYetTaken) {
    WriteAll(dir / "prefs.txt.corrupt-1", "kept from before");
    // Number 1 is taken beforehand, so the two damaged files must go to 2 and 3. Overwriting an
    // earlier copy would lose the only record of what was in it.
    WriteAll(file, "first bad");
    Store store(log);
    EXPECT_TRUE(store.Open(file));
    WriteAll(file, "second bad");
    EXPECT_TRUE(store.Open(file));

    EXPECT_EQ(ReadAll(dir / "prefs.txt.corrupt-1"), "kept from before");
    EXPECT_EQ(ReadAll(dir / "prefs.txt.corrupt-2"), "first bad");
    EXPECT_EQ(ReadAll(dir / "prefs.txt.corrupt-3"), "second bad");
    EXPECT_EQ(capture->Count("prefs.txt.corrupt-2"), 1);
    EXPECT_EQ(capture->Count("prefs.txt.corrupt-3"), 1);

    // The store goes on working on a fresh file.
    store.Set("coins", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadAll(file), "lanerider-prefs 1\ncoins=5\nend 1\n");
    EXPECT_EQ(ReadAll(dir / "prefs.txt.corrupt-3"), "second bad");
}

TEST_F(StoreTest, WhatIsNotASettingsFileIsMovedAside) {
    struct Case {
        const char* name;
        // Puts the odd thing at the settings path. Each lambda uses the fixture's file by
        // reference and runs inside the loop, after the previous case has been cleared away.
        std::function<void()> make;
        std::string problem;
    };
    const Case cases[] = {
        {"a directory", [&] { std::filesystem::create_directory(file); }, "is a directory"},
        {"a huge file", [&] { WriteAll(file, std::string(Store::kMaxFileBytes + 1, '\n')); }, "is larger than 1 MiB"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture->Clear();
        c.make();
        Store store(log);
        EXPECT_TRUE(store.Open(file));
        EXPECT_TRUE(store.values().empty());
        // Unlike a damaged text file, nothing is written in place of what was moved; the path
        // stays empty until the flush below. Opening a FIFO for reading in the ordinary blocking
        // way would hang here, as nobody writes to it.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "prefs.txt.corrupt-1")));
        ASSERT_EQ(capture->lines().size(), 1u);
        EXPECT_NE(capture->lines()[0].find(file.string() + " " + c.problem + "; moved it to"), std::string::npos)
            << capture->lines()[0];
        store.Set("coins", 1);
        EXPECT_TRUE(store.Flush());
        // The copy may be a directory, hence remove_all. Both paths must be free again, or the
        // next case could not create its entry or would get another number.
        std::filesystem::remove_all(dir / "prefs.txt.corrupt-1");
        std::filesystem::remove(file);
    }
}

TEST_F(StoreTest, AFileThatCannotBeReadIsLeftAloneAndNotCalledDamaged) {
    WriteAll(file, "lanerider-prefs 1\ncoins=900\nend 1\n");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all); // a player without rights must reach it
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Root reads any file, so the store is opened by an unprivileged child process.
    int report[2];
    // A failed expectation in the child would not reach the parent's test result, so the child
    // sends what it saw as text through this pipe and its exit status tells whether that worked.
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        // Only root has to give up its rights. For an ordinary user the file without any
        // permissions is already unreadable, even to its owner.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        Log childLog;
        auto lines = std::make_shared<CaptureSink>();
        childLog.AddSink(lines);
        Store store(childLog);
        std::string out = store.Open(file) ? "opened\n" : "refused\n";
        store.Set("coins", 1);
        out += store.Flush() ? "flushed\n" : "not flushed\n";
        for (const std::string& line : lines->lines())
            out += line + "\n";
        // _exit ends the child without unwinding the stack or running exit handlers. Returning
        // instead would destroy the child's copy of the fixture, which deletes the directory the
        // parent still needs, and run the remaining tests twice.
        _exit(write(report[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    // The parent must close its own writing end, or the loop below would never see the end of the
    // data. Reading comes before waitpid so that a child with a full pipe is not left waiting.
    close(report[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t count; (count = read(report[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(count));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Searching backwards from position 0 can only match at the start, so this checks the first
    // two lines of the report.
    EXPECT_EQ(out.rfind("refused\nnot flushed\n", 0), 0u) << out;
    EXPECT_NE(out.find("cannot read " + file.string() + ": Permission denied"), std::string::npos) << out;
    EXPECT_EQ(out.find("corrupt"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged;"), std::string::npos) << out;
    // The owner needs the read right back before the contents can be compared. They must be
    // untouched despite the Set and Flush in the child.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadAll(file), "lanerider-prefs 1\ncoins=900\nend 1\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.txt"});
}

TEST_F(StoreTest, ALinkedSettingsFileStaysLinked) {
    std::filesystem::create_directory(dir / "dotfiles");
    const auto real = dir / "dotfiles" / "prefs.txt";
    // The relative target is resolved from the link's own directory, and the link may be made
    // before its target exists.
    std::filesystem::create_symlink("dotfiles/prefs.txt", file);
    WriteAll(real, "lanerider-prefs 1\ncoins=1\nbroken\nend 2\n");

    Store store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.values(), (Values{{"coins", 1}}));
    store.Set("level", 2);
    ASSERT_TRUE(store.Flush());
    // Renaming a new file over the link would replace the link and leave the real file stale. Both
    // the repair during Open and this flush must therefore write to the target, while the damaged
    // copy lands beside the link.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadAll(real), "lanerider-prefs 1\ncoins=1\nlevel=2\nend 2\n");
    EXPECT_EQ(ReadAll(dir / "prefs.txt.corrupt-1"), "lanerider-prefs 1\ncoins=1\nbroken\nend 2\n");
}

TEST_F(StoreTest, AFailingFlushLogsKeepsTheValuesAndStaysDirty) {
    // Root ignores permissions, so the failure comes from a parent that is a regular file.
    WriteAll(dir / "data", "not a directory");
    const auto blocked = dir / "data" / "prefs.txt";
    Store store(log);
    // A path below a regular file opens like a missing one, with no values and no log line. The
    // trouble only shows when Flush tries to write there.
    ASSERT_TRUE(store.Open(blocked));
    store.Set("coins", 40);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.Get("coins"), 40);
    ASSERT_EQ(capture->lines().size(), 1u);
    const std::string& line = capture->lines()[0];
    EXPECT_NE(line.find(blocked.string()), std::string::npos) << line;
    EXPECT_NE(line.find("Not a directory"), std::string::npos) << line;
}

TEST_F(StoreTest, AStoreThatCannotBeOpenedRefusesToFlush) {
    // A symlink loop cannot be read nor told apart from a real file, so it is left alone.
    std::filesystem::create_symlink(file, file);
    Store store(log);
    EXPECT_FALSE(store.Open(file));
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_NE(capture->lines()[0].find(file.string()), std::string::npos) << capture->lines()[0];
    store.Set("coins", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // The refused flush adds one line of its own to the one from Open.
    EXPECT_EQ(capture->lines().size(), 2u);
}

TEST_F(StoreTest, AKillDuringABurstOfFlushesLeavesTheOldOrTheNewValues) {
    // The two sets differ in size, in keys and in every value they share, so a file that mixed
    // them would equal neither.
    const Values a = {{"coins", 100}, {"level", 3}, {"sound", 1}};
    const Values b = {{"coins", -2000000000}, {"cycle", 7}, {"level", 12},
                      {"levelsComplete", 5},  {"rated", 1}, {"vibro", 0}};
    auto apply = [](Store& store, const Values& values) {
        // Clearing first matters because sound is only in a: without it the entry would survive
        // into b. The half-filled state stays in memory, as nothing is written before Flush.
        store.DeleteAll();
        for (const auto& [key, value] : values)
            store.Set(key, value);
    };
    {
        // Puts a complete file with a in place first, so that there are valid old values to find
        // from the first round on.
        Store store(log);
        ASSERT_TRUE(store.Open(file));
        apply(store, a);
        ASSERT_TRUE(store.Flush());
    }
    test::KillDuringWrites(
        20,
        [&](const std::function<void()>& ready) {
            Log quiet;
            Store store(quiet);
            if (!store.Open(file))
                return false;
            for (int i = 0; i < 1000000; ++i) {
                apply(store, b);
                if (!store.Flush())
                    return false;
                // By now b has been flushed, so this store has replaced the file at least once.
                ready();
                apply(store, a);
                if (!store.Flush())
                    return false;
            }
            return true;
        },
        [&](int round) {
            Store check(log);
            ASSERT_TRUE(check.Open(file));
            // Open repairs a cut-off file, and a file lacking only its end line would still give
            // all values. The empty log is what proves that the file was whole; the next line
            // proves that it holds one set.
            ASSERT_TRUE(capture->lines().empty()) << "round " << round << ": " << capture->lines()[0];
            ASSERT_TRUE(check.values() == a || check.values() == b) << "round " << round;
        });
}

} // namespace
} // namespace lr
