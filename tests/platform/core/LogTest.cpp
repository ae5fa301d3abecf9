/*
 * Sends lines through a Log to capture, throwing and file sinks, and reads back what each kept or
 * left on disk. The capture tests compare the kept lines, so order, removal and the isolation of a
 * failing sink show directly. The file tests open a sink in a temporary directory of their own,
 * read the file with a separate stream, and remove the directory as their last step.
 */
#include "platform/core/Log.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/FileSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lr {
namespace {

class ThrowingSink : public LogSink {
public:
    void Write(std::string_view) override { throw std::runtime_error("disk on fire"); }
};

std::filesystem::path MakeTempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer; the named std::string gives one and lives until the path has been built from it.
    std::string pattern = (std::filesystem::temp_directory_path() / "lr-log-XXXXXX").string();
    return mkdtemp(pattern.data());
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogTest, CaptureSinkKeepsLinesInOrder) {
    Log log;
    auto capture = std::make_shared<CaptureSink>();
    log.AddSink(capture);
    log.Write("coins 10");
    log.Write("level 2");
    log.Write("coins 12");
    EXPECT_EQ(capture->lines(), (std::vector<std::string>{"coins 10", "level 2", "coins 12"}));
    EXPECT_TRUE(capture->Contains("level"));
    EXPECT_FALSE(capture->Contains("cycle"));
    EXPECT_EQ(capture->Count("coins"), 2);
    capture->Clear();
    EXPECT_TRUE(capture->lines().empty());

    log.RemoveSink(capture);
    log.Write("unseen");
    EXPECT_TRUE(capture->lines().empty());
}

TEST(LogTest, AThrowingSinkDoesNotStopTheOthers) {
    Log log;
    auto before = std::make_shared<CaptureSink>();
    auto after = std::make_shared<CaptureSink>();
    log.AddSink(before);
    // The failing sink stands between the two captures: the later one gets its line only if Write
    // goes on past the exception, and the earlier one shows that nothing is sent twice.
    log.AddSink(std::make_shared<ThrowingSink>());
    log.AddSink(after);
    EXPECT_NO_THROW(log.Write("still here"));
    EXPECT_EQ(before->lines(), std::vector<std::string>{"still here"});
    EXPECT_EQ(after->lines(), std::vector<std::string>{"still here"});
}

TEST(LogTest, FileSinkWritesLinesAtOnce) {
    const auto dir = MakeTempDir();
    const auto file = dir / "run.log";
    std::string error;
    auto sink = FileSink::Open(file, &error);
    ASSERT_TRUE(sink) << error;
    Log log;
    log.AddSink(sink);
    log.Write("first");
    log.Write("second");
    // Readable while the sink is still open: every line is flushed.
    EXPECT_EQ(ReadAll(file), "first\nsecond\n");

    // Reopening starts a fresh log.
    sink.reset();
    // A sink still shared by the log would outlive the reset above, so the log is replaced too
    // before the same file is opened again.
    log = Log();
    sink = FileSink::Open(file, &error);
    ASSERT_TRUE(sink);
    sink->Write("again");
    EXPECT_EQ(ReadAll(file), "again\n");
    std::filesystem::remove_all(dir);
}

TEST(LogTest, FileSinkOpenFailureNamesThePath) {
    const auto dir = MakeTempDir();
    const auto blocker = dir / "not-a-dir";
    // The temporary stream closes at the end of this statement. A plain file now stands where a
    // directory is needed, so the open below fails whatever rights the user has.
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_EQ(FileSink::Open(blocker / "run.log", &error), nullptr);
    EXPECT_NE(error.find((blocker / "run.log").string()), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lr
