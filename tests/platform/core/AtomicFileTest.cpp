/*
 * Puts AtomicFile::Replace and CheckWritable to work on real files, links, pipes and terminals in
 * a temporary folder. An empty string means success and other text is the reason for a refusal, so
 * the tests compare the returned text as well as what ends up on disk. Regular files and link
 * targets are replaced, while pipes, terminals and open descriptors are written into. Folder
 * listings after the calls show whether a temporary was left behind.
 */
#include "platform/core/AtomicFile.h"

#include "platform/core/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Uses lstat, which does not follow links, so a link put where a regular file belongs shows up as
// a link and not as its target.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode;
}

// Everything one read of a descriptor gives, up to 4 KiB.
std::string ReadSome(int fd) {
    char buffer[4096];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<size_t>(count)) : std::string();
}

TEST(AtomicFileTest, ReplacesARegularFileKeepingItsPermissionsAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const auto file = dir / "prefs.txt";
    ASSERT_EQ(AtomicFile::Replace(file, "first\n"), "");
    EXPECT_EQ(ReadAll(file), "first\n");

    // The mode is narrowed to 0600 between the writes, since a replacement that takes the mode of
    // a newly created file could come out wider.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(AtomicFile::Replace(file, "second\n"), "");
    EXPECT_EQ(ReadAll(file), "second\n");
    // The mask drops the file type bits and keeps the permission bits along with setuid, setgid
    // and sticky.
    EXPECT_EQ(ModeOf(file) & 07777, 0600u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.txt"});
}

TEST(AtomicFileTest, APlantedTemporaryIsNeverWrittenThrough) {
    TempDir dir;
    const auto file = dir / "prefs.txt";
    const auto victim = dir / "victim.txt";
    WriteAll(victim, "someone else's file\n");
    // The names a writer might pick: the plain one, and a link that someone left in place of a temporary.
    std::filesystem::create_symlink(victim, dir / "prefs.txt.tmp");
    std::filesystem::create_symlink(victim, dir / "prefs.txt.tmp-00000000");

    // Opening either planted name for writing in the usual way would follow the link and change
    // victim.txt, which is why its text is compared afterwards.
    ASSERT_EQ(AtomicFile::Replace(file, "coins=1\n"), "");
    EXPECT_EQ(ReadAll(victim), "someone else's file\n");
    EXPECT_TRUE(S_ISREG(ModeOf(file)));
    EXPECT_EQ(ReadAll(file), "coins=1\n");
}

TEST(AtomicFileTest, ALinkedFileKeepsItsLinkAndItsTargetIsReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    struct Case {
        const char* name;
        std::filesystem::path link;   // written through
        std::filesystem::path points; // what the link holds
        std::filesystem::path target; // where the text must land
    };
    // The order matters: c.txt points at b.txt, which the case before it created as a link, so the
    // text passes through two links and lands in dotfiles/b.txt. The relative path is resolved
    // from the link's own folder, not from the working directory.
    const Case cases[] = {
        {"absolute link", dir / "a.txt", dir / "dotfiles" / "a.txt", dir / "dotfiles" / "a.txt"},
        {"relative link", dir / "b.txt", "dotfiles/b.txt", dir / "dotfiles" / "b.txt"},
        {"link to a link", dir / "c.txt", "b.txt", dir / "dotfiles" / "b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_symlink(c.points, c.link);
        ASSERT_EQ(AtomicFile::Replace(c.link, std::string(c.name) + "\n"), ""); // the target does not exist yet
        // The first call creates the target through a dangling link; this one replaces a target
        // that exists.
        ASSERT_EQ(AtomicFile::Replace(c.link, std::string(c.name) + " again\n"), "");
        EXPECT_TRUE(std::filesystem::is_symlink(c.link));
        // The stored path must be unchanged too, so a relative link stays relative.
        EXPECT_EQ(std::filesystem::read_symlink(c.link), c.points);
        EXPECT_EQ(ReadAll(c.target), std::string(c.name) + " again\n");
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "dotfiles"}));

    // A link that points at itself never resolves, so the call has to return an error rather than
    // go round for ever.
    std::filesystem::create_symlink("loop", dir / "loop");
    EXPECT_NE(AtomicFile::Replace(dir / "loop", "x"), "");
}

TEST(AtomicFileTest, PipesAndTerminalsAreWrittenIntoAsTheyAre) {
    TempDir dir;
    const auto fifo = dir / "state.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing normally waits for a reader; the call must come back with a
    // reason instead of blocking.
    EXPECT_EQ(AtomicFile::Replace(fifo, "nobody listens"), "nothing is reading from it");
    {
        // The reader needs a thread of its own, because opening a pipe for reading waits until a
        // writer opens the other end.
        auto reader = std::async(std::launch::async, [&] { return ReadAll(fifo); });
        // The reader may not have opened its end yet.
        std::string error;
        // Up to 200 tries, 5 ms apart, give the reader about a second to arrive. The loop stops at
        // the first empty error, so the text is sent once.
        for (int i = 0; i < 200 && (error = AtomicFile::Replace(fifo, "{\"frame\": 3}\n")) != ""; ++i)
            ::usleep(5000);
        ASSERT_EQ(error, "");
        EXPECT_EQ(reader.get(), "{\"frame\": 3}\n");
    }
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

    // A pseudo-terminal stands in for a real one: what is written to its terminal side can be read
    // from master. O_NOCTTY keeps it from becoming the process's controlling terminal, and the
    // grant and unlock must come before the terminal side is opened.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::filesystem::path terminal = ::ptsname(master);
    // No newline in the text, because a terminal by default turns one into a carriage return and a
    // newline on output.
    EXPECT_EQ(AtomicFile::Replace(terminal, "to the terminal"), "");
    EXPECT_EQ(ReadSome(master), "to the terminal");
    EXPECT_TRUE(S_ISCHR(ModeOf(terminal)));
    ::close(master);

    // /dev/stdout and its kin lead through the process's descriptor links: a pipe gets the text, and a file the
    // program already writes to gets it added at its end.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The descriptor link of a pipe does not hold the path of a file, so it has to be opened as it
    // is, not resolved by name.
    EXPECT_EQ(AtomicFile::Replace("/proc/self/fd/" + std::to_string(pipeEnds[1]), "down the pipe"), "");
    EXPECT_EQ(ReadSome(pipeEnds[0]), "down the pipe");
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    const auto log = dir / "out.txt";
    WriteAll(log, "log so far\n");
    // The descriptor stays open during the call, because its entry under /proc/self/fd disappears
    // once it is closed.
    const int out = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(out, 0);
    EXPECT_EQ(AtomicFile::Replace("/proc/self/fd/" + std::to_string(out), "{}\n"), "");
    ::close(out);
    EXPECT_EQ(ReadAll(log), "log so far\n{}\n");
}

TEST(AtomicFileTest, WhatCannotBeWrittenIsRefusedAndLeavesNothingBehind) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(AtomicFile::Replace(dir / "folder", "x"), "is a directory");
    // The wording is left open here; the test asks only for some reason.
    EXPECT_NE(AtomicFile::Replace(dir / "missing" / "state.json", "x"), "");
    WriteAll(dir / "plain", "a file, not a folder");
    EXPECT_NE(AtomicFile::Replace(dir / "plain" / "state.json", "x"), "");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "plain"}));
    // The listing above does not look inside folder, so a temporary left there needs this check of
    // its own.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));

    // The same answers up front, with nothing written.
    EXPECT_EQ(AtomicFile::CheckWritable(dir / "folder"), "is a directory");
    EXPECT_EQ(AtomicFile::CheckWritable(dir / "missing" / "state.json"),
              "the folder " + (dir / "missing").string() + " cannot be used: No such file or directory");
    // The parent exists here but is a file, so the reason differs from the one for a missing
    // folder.
    EXPECT_EQ(AtomicFile::CheckWritable(dir / "plain" / "state.json"), "Not a directory");
    EXPECT_EQ(AtomicFile::CheckWritable(dir / "new.json"), "");
    EXPECT_EQ(AtomicFile::CheckWritable(dir / "plain"), "");
    EXPECT_EQ(AtomicFile::CheckWritable("/dev/null"), "");
    // new.json was reported writable yet must not appear, which shows that the check did not leave
    // a trial file.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "plain"}));
}

} // namespace
} // namespace lr
