/*
 * Records input events by frame, saves them as a replay file and checks what can be read back. The
 * fixture gives each test its own temporary directory, so counting its entries shows whether a
 * save left a temporary file. The tests cover a round trip through Save and Load, a replay played
 * into a recorder and written out byte for byte, saves that fail, and saves cut short by a kill.
 * In the last two the file already on disk must remain usable.
 */
#include "platform/core/InputRecorder.h"

#include "platform/core/KillDuringWrites.h"
#include "platform/core/ReplayInput.h"

#include "platform/core/TestReplayNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lr {
namespace {

// Handed to each ReplayFile::Load here; being const, it stays false throughout.
const std::atomic<bool> kNoStop{false};

// Reads in binary mode so that comparisons see the exact bytes. A file that cannot be opened comes
// back as an empty string, not as an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lr-recorder-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer of the string, and
        // dir may be taken from pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "run.replay";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    size_t FilesInDir() const {
        // The empty braces become a default-constructed directory_iterator, which is the end
        // marker. Subdirectories count as entries too, but nothing inside them does.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};

TEST_F(InputRecorderTest, SavedRecordingLoadsBackTheSame) {
    InputRecorder recorder;
    recorder.SetSeed(42);
    InputEvent noisyMove = InputEvent::Move(370.25f, 700);
    noisyMove.name = "left over"; // fields the kind does not use are not kept
    noisyMove.button = 1;
    recorder.Record(0, InputEvent::PressControl("StartButton"));
    recorder.Record(90, InputEvent::Down(270, 700));
    recorder.Record(91, noisyMove);
    // Shares frame 91 with the move before it; the comparison after loading also checks that
    // events of one frame keep their order.
    recorder.Record(91, InputEvent::TouchAt(1, TouchPhase::Began, 0.5f, 2));
    recorder.Record(300, InputEvent::Up());
    recorder.Finish(600);
    // Checked on the recorder itself, before any file is involved: the stray name and button are
    // dropped by Record, not by the trip through the file.
    EXPECT_EQ(recorder.replay().events[2].second, InputEvent::Move(370.25f, 700));

    std::string error;
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before Save has to replace it.
    std::ofstream(file) << "an older recording\n";
    ASSERT_TRUE(recorder.Save(file, &error)) << error;
    const std::optional<Replay> loaded = ReplayFile::Load(file, test::TestReplayNames(), kNoStop, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, recorder.replay());
    EXPECT_EQ(loaded->seed, 42u);
    EXPECT_EQ(loaded->endFrame, 600);
    EXPECT_EQ(FilesInDir(), 1u); // no temporary left behind
}

// The text has to be in exactly the form Save writes, because the result is compared as bytes and
// not as parsed events.
TEST_F(InputRecorderTest, RecordingAReplayedRunGivesTheSameReplay) {
    const std::string text = "lanerider-replay 1\n"
                             "seed 7\n"
                             "frame 40 press StartButton\n"
                             "frame 90 down 270 700\n"
                             "frame 91 move 370.5 700\n"
                             "frame 300 up\n"
                             "frame 310 key MainAction\n"
                             "end 500\n";
    std::string error;
    const std::optional<Replay> original = ReplayFile::Parse(text, test::TestReplayNames(), &error);
    ASSERT_TRUE(original) << error;
    ReplayInput source(*original);
    InputRecorder recorder;
    // Dereferences the optional seed, which holds a value only because the text has a seed line.
    recorder.SetSeed(*original->seed);
    int64_t frame = 0;
    // Polls before asking Finished, so an event on the closing frame would still be recorded. The
    // loop leaves frame at 500, the end line's number, and Finish passes that on as the new end.
    for (;; ++frame) {
        std::vector<InputEvent> events;
        source.Poll(frame, events);
        for (const InputEvent& event : events)
            recorder.Record(frame, event);
        if (source.Finished(frame))
            break;
    }
    recorder.Finish(frame);
    EXPECT_EQ(frame, 500);
    ASSERT_TRUE(recorder.Save(file, &error)) << error;
    EXPECT_EQ(ReadAll(file), text);
}

TEST_F(InputRecorderTest, FailedSaveNamesThePathAndKeepsTheOldFile) {
    std::ofstream(file) << "keep me\n";
    InputRecorder bad;
    bad.Record(3, InputEvent::Down(1, 2, 2)); // a replay holds buttons 0 and 1 only
    std::string error;
    // The recording itself is refused here, so the message names the frame and the button, and the
    // file from before stays as it was.
    EXPECT_FALSE(bad.Save(file, &error));
    EXPECT_EQ(error, "cannot save replay " + file.string() + ": frame 3: button 2 is not 0 or 1");
    EXPECT_EQ(ReadAll(file), "keep me\n");

    InputRecorder good;
    good.Finish(10);
    // The parent directory does not exist, so the reason in the message is the system's own text
    // for a missing path.
    const std::filesystem::path nowhere = dir / "missing" / "run.replay";
    EXPECT_FALSE(good.Save(nowhere, &error));
    EXPECT_EQ(error, "cannot save replay " + nowhere.string() + ": No such file or directory");

    const std::filesystem::path taken = dir / "taken";
    std::filesystem::create_directory(taken);
    EXPECT_FALSE(good.Save(taken, &error));
    // rfind with position 0 tests for a prefix. Just the start of the message is fixed; the reason
    // that follows is left open.
    EXPECT_EQ(error.rfind("cannot save replay " + taken.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(FilesInDir(), 2u); // run.replay and the directory: no temporary left behind
}

TEST_F(InputRecorderTest, AKillDuringSavesLeavesTheOldOrTheNewRecording) {
    InputRecorder shortRun;
    shortRun.SetSeed(1);
    shortRun.Record(5, InputEvent::PressControl("StartButton"));
    shortRun.Finish(10);
    InputRecorder longRun;
    longRun.SetSeed(2);
    // Makes the second recording far longer than the first, with 2000 events against one. A file
    // cut short or mixed from both would then either fail to load or equal neither recording.
    for (int64_t frame = 0; frame < 2000; ++frame)
        longRun.Record(frame, InputEvent::TouchAt(int(frame % 5), TouchPhase::Moved, float(frame) / 3, 700));
    longRun.Finish(2500);
    std::string error;
    // Puts a complete recording in place first, so that even a kill during the very first save has
    // a valid file to leave behind.
    ASSERT_TRUE(shortRun.Save(file, &error)) << error;

    test::KillDuringWrites(
        20,
        [&](const std::function<void()>& ready) {
            // Swaps the two recordings over and over, so a kill can land in either direction of
            // the change. The bound is large to keep the writer busy, and ready() is first called
            // once a long recording has been saved.
            for (int i = 0; i < 100000; ++i) {
                if (!longRun.Save(file, nullptr))
                    return false;
                ready();
                if (!shortRun.Save(file, nullptr))
                    return false;
            }
            return true;
        },
        [&](int round) {
            const std::optional<Replay> left = ReplayFile::Load(file, test::TestReplayNames(), kNoStop, &error);
            // ASSERT_TRUE returns from the enclosing function, here the lambda, which therefore
            // has to return void. It also keeps the next line from dereferencing an empty
            // optional.
            ASSERT_TRUE(left) << "round " << round << ": " << error;
            ASSERT_TRUE(*left == shortRun.replay() || *left == longRun.replay()) << "round " << round;
        });
}

} // namespace
} // namespace lr
