#include "platform/core/Store.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace lr {
namespace {

using Values = std::map<std::string, int, std::less<>>;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lr-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.txt";
        log.AddSink(capture);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::filesystem::path file;
    Log log;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(StoreTest, FlushedValuesComeBackAfterReopening) {
    Store store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(std::filesystem::exists(file));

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
    std::filesystem::remove(file);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file));

    store.DeleteAll();
    EXPECT_TRUE(store.values().empty());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadAll(file), "lanerider-prefs 1\nend 0\n");
}

TEST_F(StoreTest, KeyRules) {
    EXPECT_TRUE(Store::IsValidKey("levelsComplete"));
    EXPECT_TRUE(Store::IsValidKey("a.b-c_1"));
    for (const char* bad : {"", "two words", "a=b", "a#b", "tab\there", "caf\xc3\xa9", "line\n"}) {
        EXPECT_FALSE(Store::IsValidKey(bad)) << bad;
    }
}

TEST_F(StoreTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    const std::string header = "lanerider-prefs 1\n";
    const Case cases[] = {
        {"empty file", "", 1},
        {"bad header", "lanerider-settings 1\nend 0\n", 1},
        {"unknown version", "lanerider-prefs 2\nend 0\n", 1},
        {"windows line ends", "lanerider-prefs 1\r\nend 0\r\n", 1},
        {"binary junk", std::string("\0\xff\x01junk\n", 8), 1},
        {"cut off inside a line", header + "coins=12\nlev", 3},
        {"cut off before the end line", header + "coins=12\nlevel=3\n", 4},
        {"end line without newline", header + "coins=12\nend 1", 3},
        {"bad number", header + "coins=12x\nend 1\n", 2},
        {"empty value", header + "coins=\nend 1\n", 2},
        {"out of range", header + "coins=2147483648\nend 1\n", 2},
        {"no equals sign", header + "coins 12\nend 1\n", 2},
        {"bad key", header + "co#ins=1\nend 1\n", 2},
        {"duplicate key", header + "coins=1\ncoins=2\nend 2\n", 3},
        {"keys out of order", header + "level=1\ncoins=2\nend 2\n", 3},
        {"wrong count", header + "coins=1\nend 2\n", 3},
        {"bad end line", header + "coins=1\nend one\n", 3},
        {"text after the end", header + "coins=1\nend 1\nlevel=2\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture->Clear();
        WriteAll(file, c.text);
        const auto aside = dir / "prefs.txt.corrupt-1";

        Store store(log);
        EXPECT_TRUE(store.Open(file));
        EXPECT_TRUE(store.values().empty());
        EXPECT_FALSE(store.dirty());
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadAll(aside), c.text);
        ASSERT_EQ(capture->lines().size(), 1u);
        const std::string& line = capture->lines()[0];
        EXPECT_NE(line.find(file.string() + " is corrupt"), std::string::npos) << line;
        EXPECT_NE(line.find("line " + std::to_string(c.line) + ":"), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        std::filesystem::remove(aside);
    }
}

TEST_F(StoreTest, EachBadFileGetsANameNotYetTaken) {
    WriteAll(dir / "prefs.txt.corrupt-1", "kept from before");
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

TEST_F(StoreTest, AnUnreadableFileIsSetAside) {
    std::filesystem::create_directory(file);
    Store store(log);
    EXPECT_TRUE(store.Open(file));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.txt.corrupt-1"));
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_NE(capture->lines()[0].find("cannot read " + file.string()), std::string::npos) << capture->lines()[0];
    store.Set("coins", 1);
    EXPECT_TRUE(store.Flush());
}

TEST_F(StoreTest, AFailingFlushLogsKeepsTheValuesAndStaysDirty) {
    // Root ignores permissions, so the failure comes from a parent that is a regular file.
    WriteAll(dir / "data", "not a directory");
    const auto blocked = dir / "data" / "prefs.txt";
    Store store(log);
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
    EXPECT_EQ(capture->lines().size(), 2u);
}

TEST_F(StoreTest, AKillDuringABurstOfFlushesLeavesTheOldOrTheNewValues) {
    const Values a = {{"coins", 100}, {"level", 3}, {"sound", 1}};
    const Values b = {{"coins", -2000000000}, {"cycle", 7}, {"level", 12},
                      {"levelsComplete", 5},  {"rated", 1}, {"vibro", 0}};
    auto apply = [](Store& store, const Values& values) {
        store.DeleteAll();
        for (const auto& [key, value] : values)
            store.Set(key, value);
    };
    {
        Store store(log);
        ASSERT_TRUE(store.Open(file));
        apply(store, a);
        ASSERT_TRUE(store.Flush());
    }
    for (int round = 0; round < 20; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Log quiet;
            Store store(quiet);
            if (!store.Open(file))
                _exit(1);
            for (int i = 0; i < 1000000; ++i) {
                apply(store, b);
                if (!store.Flush())
                    _exit(1);
                if (i == 0 && write(ready[1], "x", 1) != 1)
                    _exit(1);
                apply(store, a);
                if (!store.Flush())
                    _exit(1);
            }
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the child could not flush";
        close(ready[0]);
        usleep(static_cast<useconds_t>(300 + round * 500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill, status " << status;

        Store check(log);
        ASSERT_TRUE(check.Open(file));
        ASSERT_TRUE(capture->lines().empty()) << "round " << round << ": " << capture->lines()[0];
        ASSERT_TRUE(check.values() == a || check.values() == b) << "round " << round;
    }
}

} // namespace
} // namespace lr
