/*
 * Takes replays through the text format and back: parsing, checking, formatting and loading from
 * disk or a pipe. Parse turns text into a seed, an end frame and events in frame order, or fails
 * with a message that names the line. Check refuses replays the text cannot hold, and Format
 * writes the accepted ones so that Parse gets back equal values. Load adds the reading, with its
 * own errors, a size bound and a stop flag. The table tests pair each bad input with a piece of
 * the message it must give.
 */
#include "platform/core/ReplayFile.h"

#include "platform/core/TempDir.h"
#include "platform/core/TestReplayNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {
namespace {

// A stop flag that stays false, for loads that are meant to run until the input ends or fails.
const std::atomic<bool> kNoStop{false};

using Kind = InputEvent::Kind;

TEST(ReplayFileTest, ParsesEveryLineKind) {
    // Besides the line kinds, the text mixes in what the parser has to skip or accept: whole-line
    // and trailing comments, a blank line, a tab between words, a CRLF ending and a number with an
    // exponent.
    const std::string text = "# a recorded run\n"
                             "\n"
                             "lanerider-replay 1   # version\n"
                             "seed 7\n"
                             "frame 40 press StartButton        # click the centre of the named control\n"
                             "frame 90 down 270 700\n"
                             "frame 90\tmove 270.5 -3\r\n"
                             "frame 91 down 1 2 1\n"
                             "frame 300 up\n"
                             "frame 300 up 1\n"
                             "frame 310 key MainAction\n"
                             "frame 311 touch 3 cancelled 0.25 1e3\n"
                             "end 400\n";
    std::string error;
    const std::optional<Replay> replay = ReplayFile::Parse(text, test::TestReplayNames(), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->seed, 7u);
    EXPECT_EQ(replay->endFrame, 400);
    // Events of the same frame stay in file order, as the pairs at 90 and 300 show. A button left
    // out equals the default argument of Down and Up, and 1e3 reads as 1000.
    const std::vector<std::pair<int64_t, InputEvent>> expected = {
        {40, InputEvent::PressControl("StartButton")},
        {90, InputEvent::Down(270, 700)},
        {90, InputEvent::Move(270.5f, -3)},
        {91, InputEvent::Down(1, 2, 1)},
        {300, InputEvent::Up()},
        {300, InputEvent::Up(1)},
        {310, InputEvent::KeyPress("MainAction")},
        {311, InputEvent::TouchAt(3, TouchPhase::Cancelled, 0.25f, 1000)},
    };
    EXPECT_EQ(replay->events, expected);

    // The header alone, even without a newline, is a complete replay: seed and end stay unset,
    // which is what a default Replay holds.
    const std::optional<Replay> bare = ReplayFile::Parse("lanerider-replay 1", test::TestReplayNames(), &error);
    ASSERT_TRUE(bare) << error;
    EXPECT_EQ(*bare, Replay{});
}

TEST(ReplayFileTest, ErrorsNameTheLineAndTheProblem) {
    const std::string h = "lanerider-replay 1\n";
    struct Case {
        std::string text;
        int line; // 0: the message names no line
        std::string fragment;
    };
    // Each text breaks one rule: header and version, number syntax and range, names, argument
    // counts, or the order of lines. Limits are tested too: 1e99 does not fit in a float, and the
    // twenty-digit frame does not fit in 64 bits. In "key # MainAction" the comment swallows the
    // name, so the argument counts as missing. The control bytes and the three-million-byte word
    // check how the message quotes what it found.
    const std::vector<Case> cases = {
        {"", 0, "empty replay: missing the header \"lanerider-replay 1\""},
        {"# only a comment\n\n", 0, "empty replay"},
        {"frame 1 up\n", 1, "not a replay: expected the header \"lanerider-replay 1\", found \"frame\""},
        {"# made by hand\n\nlanerider-replay 2\n", 3, "unknown replay version 2 (this build reads version 1)"},
        {"lanerider-replay\n", 1, "missing the replay version"},
        {"lanerider-replay one\n", 1, "bad replay version \"one\""},
        {"lanerider-replay 1 x\n", 1, "unexpected \"x\" after the header"},
        {h + "seed 1\nframe 4 jump\n", 3, "unknown event \"jump\""},
        {h + "jump 4\n", 2, "unknown line \"jump\""},
        {h + "frame 1 down 270 abc\n", 2, "bad y \"abc\" (expected a number)"},
        {h + "frame 1 down 1e99 2\n", 2, "bad x \"1e99\""},
        {h + "frame 1 move nan 2\n", 2, "bad x \"nan\""},
        {h + "frame 1 touch 0 began 1 2px\n", 2, "bad y \"2px\""},
        {h + "frame 1 touch a began 1 2\n", 2, "bad touch id \"a\""},
        {h + "frame 1 touch 0 tap 1 2\n", 2, "unknown touch phase \"tap\""},
        {h + "frame 1 down 1 2 2\n", 2, "bad button \"2\" (expected 0 or 1)"},
        {h + "frame 1 up -1\n", 2, "bad button \"-1\""},
        {h + "frame 1 press Start-Button\n", 2, "bad control name \"Start-Button\""},
        {h + "frame 1 press NoSuchButton\n", 2,
         "unknown control \"NoSuchButton\" (expected StartButton, PauseButton or Start_Button2)"},
        {h + "frame 1 key Jump\n", 2, "unknown key \"Jump\" (expected MainAction)"},
        {h + "frame 1 \x1b[2J\x07\n", 2, "unknown event \"\\x1b[2J\\x07\""},
        {h + "frame 1 " + std::string(3'000'000, 'x') + "\n", 2, "\"... (3000000 bytes)"},
        {h + "frame 1 touch 0 began 1 \"2\"\n", 2, "bad y \"\\\"2\\\"\""},
        {h + "frame x up\n", 2, "bad frame number \"x\""},
        {h + "frame 1.5 up\n", 2, "bad frame number \"1.5\""},
        {h + "frame 99999999999999999999 up\n", 2, "bad frame number"},
        {h + "frame -3 up\n", 2, "frame -3 is negative"},
        {h + "frame 40 up\nframe 20 up\n", 3, "frame 20 comes after frame 40"},
        {h + "frame 1 up\nseed 7\n", 3, "seed must come before the first frame line"},
        {h + "seed 1\nseed 2\n", 3, "seed given twice (first on line 2)"},
        {h + "seed -1\n", 2, "bad seed \"-1\""},
        {h + "seed 7 8\n", 2, "seed: too many arguments"},
        {h + "frame 1\n", 2, "frame 1: missing the event"},
        {h + "frame\n", 2, "frame: missing the frame number"},
        {h + "frame 1 down 5\n", 2, "down: missing arguments (expected: down X Y [BUTTON])"},
        {h + "frame 1 touch 0 began 1\n", 2, "touch: missing arguments"},
        {h + "frame 1 key # MainAction\n", 2, "key: missing arguments"},
        {h + "frame 1 up 0 0\n", 2, "up: too many arguments (expected: up [BUTTON])"},
        {h + "frame 1 press Start Button\n", 2, "press: too many arguments"},
        {h + "frame 1 move 1 2 3\n", 2, "move: too many arguments"},
        {h + "end 5\nframe 6 up\n", 3, "frame line after the end (end on line 2)"},
        {h + "end 5\nend 6\n", 3, "end given twice"},
        {h + "frame 9 up\nend 5\n", 3, "end 5 comes before frame 9"},
        {h + "end -1\n", 2, "end -1 is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, test::TestReplayNames(), &error));
        const std::string prefix = c.line > 0 ? "line " + std::to_string(c.line) + ": " : "";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // Text from the file reaches a terminal only escaped and shortened.
        EXPECT_LT(error.size(), 200u);
        // Only printable ASCII, 0x20 to 0x7e, may appear. A byte of 0x80 or more fails one of the
        // two bounds whether char is signed or not.
        EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }));
        EXPECT_FALSE(ReplayFile::Parse(c.text, test::TestReplayNames(), nullptr)); // no error wanted: still fails
    }
}

TEST(ReplayFileTest, FormatReadsBackExactly) {
    Replay replay;
    // The largest seed shows that the whole unsigned 64-bit range survives, which a signed or
    // floating-point step on the way would not allow.
    replay.seed = std::numeric_limits<uint64_t>::max();
    replay.endFrame = 1000;
    // Values that lose bits when written with too few digits, such as 1/3 and 123456.79, and
    // values at the edges of float: 2^24, a number close to the maximum, the smallest denormal and
    // negative zero.
    const float tricky[] = {0.1f, 1.0f / 3.0f, -0.5f, 16777216.0f, 123456.79f, 1e-7f, 3.4e38f, 1e-45f, -0.0f, 2.5e10f};
    int64_t frame = 0;
    for (const float value : tricky) {
        replay.events.emplace_back(frame, InputEvent::Down(value, -value, 1));
        replay.events.emplace_back(frame, InputEvent::Move(value, 700));
        // The frame goes up before the touch is stored, so each value's first two events share the
        // frame of the previous touch. Frames run from 0 to 10 and do not step back, as Check
        // requires.
        replay.events.emplace_back(++frame, InputEvent::TouchAt(-2, TouchPhase::Stationary, 540, value));
    }
    for (const TouchPhase phase :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Cancelled})
        replay.events.emplace_back(frame, InputEvent::TouchAt(7, phase, 1.5f, 2));
    replay.events.emplace_back(frame, InputEvent::Up(1));
    replay.events.emplace_back(frame, InputEvent::Up(0));
    replay.events.emplace_back(999, InputEvent::KeyPress("MainAction"));
    replay.events.emplace_back(999, InputEvent::PressControl("Start_Button2"));

    std::string error;
    // Checked first, so that a difference after the round trip points to Format or Parse and not
    // to a replay the file cannot hold.
    ASSERT_TRUE(ReplayFile::Check(replay, &error)) << error;
    const std::string text = ReplayFile::Format(replay);
    const std::optional<Replay> back = ReplayFile::Parse(text, test::TestReplayNames(), &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_EQ(*back, replay);
    // Fatal, unlike the comparison before it: the loop indexes both lists with one counter and
    // would run past the end of a shorter one.
    ASSERT_EQ(back->events.size(), replay.events.size());
    for (size_t i = 0; i < replay.events.size(); ++i) { // bit-exact, so -0 stays -0
        EXPECT_EQ(std::signbit(back->events[i].second.position.x), std::signbit(replay.events[i].second.position.x));
    }
    // Formatting the parsed replay must give the same text again, so loading and saving a file
    // repeatedly does not make its numbers drift.
    EXPECT_EQ(ReplayFile::Format(*back), text);

    // Whole numbers are written without decimals, the default button is left out, and unset parts are absent.
    const std::string small = ReplayFile::Format({std::nullopt,
                                                  std::nullopt,
                                                  {{90, InputEvent::Down(270, 700)},
                                                   {91, InputEvent::Move(0.1f, 700)},
                                                   {300, InputEvent::Up()},
                                                   {301, InputEvent::TouchAt(0, TouchPhase::Ended, 3, 4)}}});
    EXPECT_EQ(small, "lanerider-replay 1\n"
                     "frame 90 down 270 700\n"
                     "frame 91 move 0.1 700\n"
                     "frame 300 up\n"
                     "frame 301 touch 0 ended 3 4\n");
}

TEST(ReplayFileTest, CheckRejectsWhatTheFileCannotHold) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // KeyPress takes the name as it is; the space would split it into two words in the file, so
    // Check has to refuse it.
    InputEvent spacedKey = InputEvent::KeyPress("Main Action");
    struct Case {
        Replay replay;
        std::string fragment;
    };
    // The braces hold seed, end frame and events, with {} for an unset part. Each replay breaks
    // one rule, such as an end at frame 2 with an event at frame 4.
    const std::vector<Case> cases = {
        {{{}, {}, {{3, InputEvent::Down(1, 2, 2)}}}, "frame 3: button 2 is not 0 or 1"},
        {{{}, {}, {{3, spacedKey}}}, "frame 3: bad name \"Main Action\""},
        {{{}, {}, {{3, InputEvent::PressControl("")}}}, "frame 3: bad name"},
        {{{}, {}, {{3, InputEvent::Move(nan, 2)}}}, "frame 3: position is not a finite number"},
        {{{}, {}, {{4, InputEvent::Up()}, {3, InputEvent::Up()}}}, "frame 3 comes after frame 4"},
        {{{}, {}, {{-1, InputEvent::Up()}}}, "frame -1 is negative"},
        {{{}, 2, {{4, InputEvent::Up()}}}, "end 2 comes before frame 4"},
        {{{}, -1, {}}, "end -1 is negative"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::Check(c.replay, &error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // What Check refuses, Format cannot make into a file that loads as the same replay.
        const std::optional<Replay> back =
            ReplayFile::Parse(ReplayFile::Format(c.replay), test::TestReplayNames(), nullptr);
        // Either outcome will do: text that Parse refuses, or text that loads as a different
        // replay. Button 2, for one, is a value that Parse rejects as well. What must not happen
        // is an equal replay coming back, since Check would then be refusing something the file
        // can hold.
        EXPECT_TRUE(!back || !(*back == c.replay)) << c.fragment;
    }
}

TEST(ReplayFileTest, LoadNamesTheFileInItsErrors) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "replay.txt";
    test::WriteAll(file, "lanerider-replay 1\nseed 3\nframe 5 key MainAction\n");
    std::string error;
    const std::optional<Replay> replay = ReplayFile::Load(file, test::TestReplayNames(), kNoStop, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->seed, 3u);
    EXPECT_EQ(replay->events.size(), 1u);

    test::WriteAll(file, "lanerider-replay 1\nseed 3\n\nframe 5 jump\n");
    EXPECT_FALSE(ReplayFile::Load(file, test::TestReplayNames(), kNoStop, &error));
    EXPECT_EQ(error, file.string() + ": line 4: unknown event \"jump\" (expected press, key, down, move, up or touch)");

    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const std::filesystem::path huge = dir / "huge.txt";
    // The comma operator creates the empty file first and then passes its path on. Growing it with
    // resize_file gives a size one byte over the bound without writing 64 MiB of data.
    std::filesystem::resize_file((test::WriteAll(huge, ""), huge), ReplayFile::kMaxFileBytes + 1);
    const Case cases[] = {
        {dir / "missing.txt", "No such file or directory"},
        {dir.path(), "is a directory"},
        {"/dev/zero", "is a device or terminal, not a file"},
        {huge, "is larger than 64 MiB"},
    };
    // Here the input cannot be read at all, so the message has another form: "cannot read replay",
    // the path and the reason, with no line number. The whole text is compared.
    for (const Case& c : cases) {
        EXPECT_FALSE(ReplayFile::Load(c.file, test::TestReplayNames(), kNoStop, &error));
        EXPECT_EQ(error, "cannot read replay " + c.file.string() + ": " + c.reason);
    }
}

TEST(ReplayFileTest, APipeIsReadUntilItEndsItsBoundOrAStop) {
    test::TempDir dir;
    const std::filesystem::path fifo = dir / "replay.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs a thread of
    // its own. The caller must keep the returned future: its destructor waits for the thread, and
    // a discarded one would block at once, before Load could open the other end.
    auto writeToFifo = [&](std::function<void(int)> write) {
        return std::async(std::launch::async, [&fifo, write] {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd >= 0) {
                write(fd);
                ::close(fd);
            }
        });
    };
    std::string error;
    {
        auto writer = writeToFifo([](int fd) {
            const std::string text = "lanerider-replay 1\nframe 2 key MainAction\n";
            EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        });
        // A try that comes before the writer fails as an empty replay, so loading is repeated
        // every 5 ms, for about a second of pauses at most.
        std::optional<Replay> replay;
        // The pipe reads as empty until the writer has opened it.
        for (int i = 0; i < 200 && !(replay = ReplayFile::Load(fifo, test::TestReplayNames(), kNoStop, &error)); ++i)
            ::usleep(5000);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->events.size(), 1u);
    }
    {
        // An endless stream, as `--replay /dev/stdin < /dev/zero` gives, stops at the bound.
        std::atomic<bool> done{false};
        // The flag is declared before the future and so is destroyed after it; the writer can read
        // it until the future's destructor has seen the thread end.
        auto writer = writeToFifo([&](int fd) {
            const std::vector<char> zeros(1 << 16, 0);
            // The loop also ends when a write fails, which happens once Load has closed its end of
            // the pipe. SIGPIPE has to be ignored for that, as its default action would end the
            // whole test process.
            while (!done && ::write(fd, zeros.data(), zeros.size()) > 0) {
            }
        });
        ::signal(SIGPIPE, SIG_IGN);
        // Tries that find no writer yet give a different error, so the loop goes on until the
        // message speaks of the size.
        for (int i = 0; i < 200 && ReplayFile::Load(fifo, test::TestReplayNames(), kNoStop, &error) == std::nullopt &&
                        error.find("larger") == std::string::npos;
             ++i)
            ::usleep(5000);
        done = true;
        EXPECT_EQ(error, "cannot read replay " + fifo.string() + ": is larger than 64 MiB");
    }
    {
        // A writer that never writes nor ends is given up on as soon as a stop is asked for.
        std::atomic<bool> stop{false};
        std::atomic<bool> release{false};
        // Holding the pipe open without writing gives the reader neither data nor an end of file,
        // so nothing but the stop flag can end the load.
        auto writer = writeToFifo([&](int) {
            while (!release)
                ::usleep(1000);
        });
        auto stopper = std::async(std::launch::async, [&] {
            ::usleep(50'000);
            // Set from another thread after 50 ms, since the main thread may by then be inside
            // Load, waiting on the silent pipe.
            stop = true;
        });
        std::optional<Replay> replay;
        for (int i = 0; i < 200 && !(replay = ReplayFile::Load(fifo, test::TestReplayNames(), stop, &error)) &&
                        error.find("stopped") == std::string::npos;
             ++i)
            ::usleep(1000);
        // The writer loops until this is set, and its future waits for it at the end of the block;
        // without this line the test would hang there.
        release = true;
        EXPECT_FALSE(replay);
        EXPECT_EQ(error, "cannot read replay " + fifo.string() + ": reading was stopped");
    }
}

} // namespace
} // namespace lr
