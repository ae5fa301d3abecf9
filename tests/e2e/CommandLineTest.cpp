/*
 * Checks the program's command line from outside: each test starts it as a child process and looks
 * at its exit status, its output and the files it leaves. The statuses matter: 0 for a finished or
 * cleanly stopped run, 2 for arguments or replay files that are refused, and something else when
 * the data directory cannot be used. Most tests go through Run, which waits for the child; those
 * that must prepare the child or signal it use StartProgram and then WaitProgram with the same
 * output files.
 */
#include "e2e/Program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace lr::test {
namespace {

using ::testing::HasSubstr;

// The processor time a running child has used, user and system, from /proc; 0 once it is gone.
double ProcessorSeconds(pid_t pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The last bracket is searched for, since the name may hold brackets too. If the process is
    // gone there is none, and the result is 0.
    const size_t name = stat.rfind(')'); // the command name may hold spaces
    if (name == std::string::npos)
        return 0.0;
    // Skipping the bracket and the space after it makes field 3 the first one read. The loop then
    // takes eleven fields and leaves the stream at utime.
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    for (int i = 3; i < 14 && fields >> field; ++i) {
    } // fields 3..13 come before utime (14) and stime (15)
    long long user = 0, system = 0;
    fields >> user >> system;
    // Both counts are in clock ticks: at 100 ticks a second, 15 user and 5 system ticks give 0.2
    // seconds.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        dataDir = (scratch / "data").string();
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    // Adds no --data-dir, so each test passes its own; a run without one would use the place
    // derived from the user's environment.
    ProgramResult Run(std::vector<std::string> args) { return RunProgram(args, scratch); }
    nlohmann::json State(const std::string& file) { return nlohmann::json::parse(ReadFile(scratch / file)); }

    std::filesystem::path scratch;
    std::string dataDir;
};

TEST_F(CommandLineTest, HeadlessRunWritesTheState) {
    std::string state = (scratch / "s.json").string();
    ProgramResult result = Run({"--headless", "--frames", "60", "--data-dir", dataDir, "--state", state});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json json = State("s.json");
    EXPECT_EQ(json["scene"], "Level1"); // the boot scene hands over to the stored level at once
    EXPECT_EQ(json["frame"], 60);
    // Headless time moves by a fixed 1/60 second for each frame, so 60 frames make one second
    // however fast the machine is. The tolerance allows for rounding in the sum.
    EXPECT_NEAR(json["gameTime"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(json["realTime"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(json["timeScale"], 1.0);
    EXPECT_TRUE(json["store"].is_object());
    EXPECT_TRUE(json["screens"].is_array());
}

TEST_F(CommandLineTest, SetPrefIsStoredAndFlushedBeforeTheGameStarts) {
    std::string state = (scratch / "s.json").string();
    // With 0 frames no play can change the store, so the values found come from the options alone.
    ProgramResult result = Run({"--headless", "--frames", "0", "--data-dir", dataDir, "--set-pref", "coins=1500",
                                "--set-pref", "level=3", "--state", state});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(State("s.json")["store"]["coins"], 1500);
    std::string prefs = ReadFile(std::filesystem::path(dataDir) / "prefs.txt");
    EXPECT_THAT(prefs, HasSubstr("coins=1500"));
    EXPECT_THAT(prefs, HasSubstr("level=3"));
}

TEST_F(CommandLineTest, BadArgumentsExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The number cases sit on the edges: --frames reaches 2^63 - 1 and --seed 2^64 - 1, and
    // 18446744073709551616 is one more than that. Signs, hexadecimal and exponents are refused
    // even where the value itself would fit.
    std::vector<Case> cases = {
        {{"--headless", "--frames", "-3"}, "cannot be negative"},
        {{"--headless", "--frames", "many"}, "--frames \"many\": expected decimal digits only"},
        {{"--headless", "--frames", ""}, "--frames \"\": expected decimal digits only"},
        {{"--headless", "--frames", "0x10"}, "--frames \"0x10\": expected decimal digits only"},
        {{"--headless", "--frames", "1e3"}, "expected decimal digits only"},
        {{"--headless", "--frames", "+5"}, "expected decimal digits only"},
        {{"--headless", "--frames", "99999999999999999999"},
         "too large (a whole number from 0 to 9223372036854775807)"},
        {{"--headless", "--seed", "-1"}, "--seed \"-1\": a seed cannot be negative"},
        {{"--headless", "--seed", "18446744073709551616"}, "too large (a whole number from 0 to 18446744073709551615)"},
        {{"--headless", "--ads", "often"}, "--ads \"often\": expected fill, nofill, fail or slow"},
        {{"--headless", "--ads", "FILL"}, "--ads \"FILL\": expected fill, nofill, fail or slow"},
        {{"--headless", "--frames", "\x1b[2J"}, "--frames \"\\x1b[2J\""},
        {{"--headless", "--set-pref", "nokey"}, "expected KEY=VALUE"},
        {{"--headless", "--set-pref", "=5"}, "not a valid key"},
        {{"--headless", "--set-pref", "coins=lots"}, "not a whole number"},
        {{"--headless", "--set-pref", "coins=99999999999"}, "not a whole number"},
        {{"--headless", "--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", dataDir});
        ProgramResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << c.args.back();
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.args.back();
        // A raw escape byte from an argument would act on the terminal that shows the message, so
        // it must be printed as the visible characters \x1b.
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << c.args.back();
    }
}

TEST_F(CommandLineTest, NumbersAreDecimalAndReachTheirLimits) {
    std::string state = (scratch / "s.json").string();
    // The seed is the largest allowed, and must come through to the recording without turning
    // negative or being rounded.
    ProgramResult result = Run({"--headless", "--frames", "010", "--seed", "18446744073709551615", "--data-dir",
                                dataDir, "--state", state, "--record", (scratch / "run.txt").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(State("s.json")["frame"], 10); // not octal 8
    EXPECT_THAT(ReadFile(scratch / "run.txt"), HasSubstr("seed 18446744073709551615\n"));
}

// Output files are checked before the run, like every other argument, instead of failing once it is over.
TEST_F(CommandLineTest, OutputFilesThatCannotBeWrittenStopTheRunBeforeItStarts) {
    std::filesystem::create_directories(scratch / "folder");
    struct Case {
        std::string option;
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {"--state", (scratch / "missing" / "s.json").string(), "No such file or directory"},
        {"--record", (scratch / "missing" / "r.txt").string(), "No such file or directory"},
        {"--state", (scratch / "folder").string(), "is a directory"},
        {"--record", (scratch / "folder").string(), "is a directory"},
    };
    for (const Case& c : cases) {
        // So many frames would be nearly 28 minutes of game time, so a check made only at the end
        // would come far too late.
        ProgramResult result = Run({"--headless", "--frames", "100000", "--data-dir", dataDir, c.option, c.file});
        EXPECT_EQ(result.exitCode, 2) << c.option << " " << c.file;
        EXPECT_THAT(result.err, HasSubstr(c.option + " " + c.file + ": cannot be written"));
        EXPECT_THAT(result.err, HasSubstr(c.reason));
        EXPECT_TRUE(result.out.empty()) << result.out; // the game never started
    }
}

TEST_F(CommandLineTest, WithoutAHomeTheDataGoesBesideTheGameAndTheLogSaysWhere) {
    // The function passed last prepares the child before the program starts, so the test's own
    // environment and working directory stay as they are. Both variables have to go, since either
    // one would give the data a place.
    ProgramResult result =
        WaitProgram(StartProgram({"--headless", "--frames", "2"}, scratch / "out.txt", scratch / "err.txt",
                                 [this] {
                                     ::unsetenv("HOME");
                                     ::unsetenv("XDG_DATA_HOME");
                                     // _exit leaves the child at once, without running the exit
                                     // handlers it shares with the test process. Status 125 then
                                     // fails the check for 0 below.
                                     if (::chdir(scratch.c_str()) != 0)
                                         _exit(125);
                                 }),
                    scratch / "out.txt", scratch / "err.txt");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // canonical resolves symbolic links in the scratch path, so the expected text matches a
    // working directory reported in its resolved form.
    const std::filesystem::path data = std::filesystem::canonical(scratch) / "lanerider-data";
    EXPECT_THAT(result.out, HasSubstr("Data directory: neither XDG_DATA_HOME nor HOME is set, so the settings and "
                                      "analytics go to " +
                                      data.string() + "\n"));
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST_F(CommandLineTest, BadReplayFilesExitWithStatusTwoNamingTheLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    std::vector<Case> cases = {
        {"lanerider-replay 1\nframe 3 down 10 10\nframe 4 jump\n", "line 3"},
        {"lanerider-replay 7\n", "version"},
        {"lanerider-replay 1\nframe 3 press NoSuchButton\n", "line 2: unknown control \"NoSuchButton\""},
        {"lanerider-replay 1\n\nframe 3 key Jump\n", "line 3: unknown key \"Jump\" (expected MainAction)"},
    };
    for (const Case& c : cases) {
        WriteFile(scratch / "bad.txt", c.text);
        ProgramResult result = Run({"--headless", "--data-dir", dataDir, "--replay", (scratch / "bad.txt").string()});
        EXPECT_EQ(result.exitCode, 2) << c.text;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.text;
        EXPECT_THAT(result.err, HasSubstr("bad.txt")) << c.text;
    }
}

TEST_F(CommandLineTest, AReplayThatNeverEndsIsRefusedAtOnce) {
    // Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
    // contents are read.
    ProgramResult result = Run({"--headless", "--data-dir", dataDir, "--replay", "/dev/zero"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("cannot read replay /dev/zero: is a device or terminal, not a file"));
}

TEST_F(CommandLineTest, UnusableDataDirectoryIsNamedAndFails) {
    WriteFile(scratch / "plainfile", "not a directory");
    // A path below a plain file cannot be created by any user, root included, which a directory
    // without write permission would not ensure.
    std::string bad = (scratch / "plainfile" / "data").string();
    ProgramResult result = Run({"--headless", "--frames", "1", "--data-dir", bad});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(bad));
}

TEST_F(CommandLineTest, ADamagedStoreKeepsItsGoodLinesAndACopyAside) {
    std::filesystem::create_directories(dataDir);
    WriteFile(std::filesystem::path(dataDir) / "prefs.txt", "lanerider-prefs 1\ncoins=12\nlevel=99999999999\n");
    std::string state = (scratch / "s.json").string();
    ProgramResult result = Run({"--headless", "--frames", "2", "--data-dir", dataDir, "--state", state});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("prefs.txt line 3: value out of range"));
    EXPECT_THAT(result.out, HasSubstr("prefs.txt line 4: the end line is missing"));
    EXPECT_EQ(State("s.json")["store"]["coins"], 12);
    EXPECT_EQ(ReadFile(std::filesystem::path(dataDir) / "prefs.txt.corrupt-1"),
              "lanerider-prefs 1\ncoins=12\nlevel=99999999999\n");
}

TEST_F(CommandLineTest, ReplayingARecordedRunGivesTheSameLog) {
    WriteFile(scratch / "script.txt", "lanerider-replay 1\nseed 7\n"
                                      "frame 5 press StartButton\n"
                                      "frame 10 down 270 700\nframe 11 move 370 700\nframe 30 up\n"
                                      "frame 31 key MainAction\nframe 40 touch 0 began 10 20\nend 60\n");
    std::string recorded = (scratch / "recorded.txt").string();
    // Both runs share dataDir, so whatever this one stores is there when the second starts, and
    // the logs must match even so.
    ProgramResult first = Run({"--headless", "--data-dir", dataDir, "--replay", (scratch / "script.txt").string(),
                               "--record", recorded, "--log", (scratch / "first.log").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ProgramResult second = Run({"--headless", "--data-dir", dataDir, "--replay", recorded, "--log",
                                (scratch / "second.log").string(), "--state", (scratch / "s.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::string firstLog = ReadFile(scratch / "first.log");
    EXPECT_FALSE(firstLog.empty());
    EXPECT_EQ(firstLog, ReadFile(scratch / "second.log"));
    // Frames count from 0, so a script ending at frame 60 plays 61 of them.
    EXPECT_EQ(State("s.json")["frame"], 61);
}

TEST_F(CommandLineTest, TerminationSignalsEndTheRunCleanly) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        std::string state = (scratch / "s.json").string();
        // A state file left by the previous signal's run would let this one pass without having
        // written any.
        std::filesystem::remove(state);
        std::filesystem::remove(scratch / "out.txt"); // the last run's output must not be taken for this one's
        // No --frames is given, so the signal is what should end the run.
        pid_t pid = StartProgram({"--headless", "--data-dir", dataDir, "--state", state}, scratch / "out.txt",
                                 scratch / "err.txt");
        // Signalled while it plays: once the boot scene has started and the program has had a fifth of a second
        // of processor time since, however busy the machine is (a start under the sanitizers takes a while).
        for (int waited = 0;
             waited < 1000 && ReadFile(scratch / "out.txt").find("fb_mobile_activate_app") == std::string::npos;
             ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Measured only after the marker appears, so that start-up work does not count towards the
        // 0.2 seconds. Each wait gives up after 1000 sleeps of 10 ms, about ten seconds, so a
        // stuck child cannot hold the test here for ever.
        const double started = ProcessorSeconds(pid);
        for (int waited = 0; waited < 1000 && ProcessorSeconds(pid) < started + 0.2; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid, signal);
        ProgramResult result = WaitProgram(pid, scratch / "out.txt", scratch / "err.txt");
        EXPECT_EQ(result.exitCode, 0) << signal << result.err;
        EXPECT_GT(State("s.json")["frame"].get<int>(), 0) << signal;
    }
}

// A signal that comes while the program is still starting is not lost: the handlers are the first thing it sets
// up. The signal is sent before the program starts, held blocked, so the test does not depend on timing.
TEST_F(CommandLineTest, AStopThatComesAtStartUpEndsTheRunCleanly) {
    std::string state = (scratch / "s.json").string();
    pid_t pid = StartProgram({"--headless", "--frames", "100000", "--data-dir", dataDir, "--state", state},
                             scratch / "out.txt", scratch / "err.txt", [] {
                                 // Both the blocked mask and a pending signal survive exec, so
                                 // SIGTERM waits through the change of program and is delivered
                                 // once the program unblocks it. Unblocked, it would kill the
                                 // child before the program began.
                                 sigset_t term;
                                 sigemptyset(&term);
                                 sigaddset(&term, SIGTERM);
                                 sigprocmask(SIG_BLOCK, &term, nullptr);
                                 ::raise(SIGTERM);
                             });
    ProgramResult result = WaitProgram(pid, scratch / "out.txt", scratch / "err.txt");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Under 10 of the 100000 frames shows that the signal ended the run, not the frame limit.
    EXPECT_LT(State("s.json")["frame"].get<int>(), 10);
}

} // namespace
} // namespace lr::test
