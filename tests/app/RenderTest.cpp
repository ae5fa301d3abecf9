#include "e2e/Program.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace lr::test {
namespace {

// A screenshot read back, and colour classes counted over regions of it. Regions are fractions of the picture,
// so the checks hold at any window size.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    glm::ivec3 At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The share of pixels in the region (fractions x0..x1, y0..y1 from the top left) that are of a class.
    double Share(double x0, double y0, double x1, double y1, const std::function<bool(glm::ivec3)>& is) const {
        int count = 0, total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                ++total;
                count += is(At(x, y)) ? 1 : 0;
            }
        }
        return total ? static_cast<double>(count) / total : 0.0;
    }
};

// Asphalt: a grey, neither dark as the tyres nor light as the markings.
bool Road(glm::ivec3 c) {
    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo <= 28 && (c.r + c.g + c.b) / 3 >= 35 && (c.r + c.g + c.b) / 3 <= 150;
}
// Sky and the haze at the horizon: light and blue.
bool Sky(glm::ivec3 c) {
    return c.b > 150 && c.b > c.r + 10 && c.b >= c.g - 4;
}
// The shield's cyan over the road.
bool Shield(glm::ivec3 c) {
    return c.b > c.r + 35 && c.g > c.r + 15 && c.b < 235;
}
// Label text: white.
bool White(glm::ivec3 c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Under AddressSanitizer: Mesa's EGL leaks a few kilobytes at exit (a bare SDL window with a GL context
        // does too), which would fail the program. The game's own code is checked for leaks by the other tests.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        ::setenv("ASAN_OPTIONS", (asan.empty() ? asan : asan + ":").append("detect_leaks=0").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    // Runs Level1 (or the scene named) in the window for `frames` frames and reads the last one back. Skips the
    // test, loudly, only when no GL ES context can be made at all.
    Picture Render(const std::string& size, int frames, const std::string& replay = "", const std::string& scene = "") {
        std::filesystem::path shot = scratch / "shot.png";
        std::vector<std::string> args = {
            "--frames",     std::to_string(frames), "--size", size, "--data-dir", (scratch / "data").string(),
            "--screenshot", shot.string(),          "--seed", "7"};
        if (!scene.empty())
            args.insert(args.end(), {"--scene", scene});
        if (!replay.empty()) {
            WriteFile(scratch / "replay.txt", "lanerider-replay 1\nseed 7\n" + replay);
            args.insert(args.end(), {"--replay", (scratch / "replay.txt").string()});
        }
        ProgramResult result = RunProgram(args, scratch);
        if (result.exitCode != 0 && result.err.find("cannot make an OpenGL ES 3.0 context") != std::string::npos) {
            noContext =
                "NO OPENGL ES 3.0 CONTEXT COULD BE MADE ON THIS MACHINE: THE RENDERER WAS NOT TESTED. " + result.err;
            return {};
        }
        EXPECT_EQ(result.exitCode, 0) << result.err;
        Picture picture;
        int channels = 0;
        stbi_uc* pixels = stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4);
        EXPECT_NE(pixels, nullptr) << "no screenshot in " << shot << ": " << result.err;
        if (pixels) {
            picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
            stbi_image_free(pixels);
        }
        return picture;
    }

    std::filesystem::path scratch;
    std::string noContext;
};

TEST_F(RenderTest, Level1ShowsTheRoadTheSkyAndTheCoinCount) {
    Picture shot = Render("540x960", 120);
    if (!noContext.empty())
        GTEST_SKIP() << noContext;
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    double road = shot.Share(0.0, 0.5, 1.0, 1.0, Road);
    EXPECT_GT(road, 0.5) << "road colours in the lower half (where the picture shows fog instead, the scene has no "
                            "road under the camera: it waits 12.5 units behind the rider, before the first chunk)";
    double sky = shot.Share(0.0, 0.1, 1.0, 0.28, Sky);
    EXPECT_GT(sky, 0.5) << "sky colours in the upper part";
    // The coin count sits right of the coin icon in the counter at the top centre: white digits on a dark badge.
    double digits = shot.Share(0.45, 0.03, 0.66, 0.08, White);
    EXPECT_GT(digits, 0.03) << "white text in the coin counter";
    double badge = shot.Share(0.45, 0.03, 0.66, 0.08, [](glm::ivec3 c) { return c.r + c.g + c.b < 240; });
    EXPECT_GT(badge, 0.5) << "the coin counter's dark face behind the digits";
}

TEST_F(RenderTest, HoldingAfterTheStartTakesTheShieldAway) {
    // At another size: the layout and the checks follow it.
    Picture waiting = Render("432x768", 120);
    if (!noContext.empty())
        GTEST_SKIP() << noContext;
    ASSERT_EQ(waiting.width, 432);
    ASSERT_EQ(waiting.height, 768);
    Picture riding = Render("432x768", 120, "frame 60 press StartButton\nframe 70 down 216 560\n");
    ASSERT_EQ(riding.width, 432);

    // The rider sits low in the middle; the shield around it is a big cyan bubble.
    double before = waiting.Share(0.3, 0.55, 0.7, 0.82, Shield);
    double after = riding.Share(0.3, 0.55, 0.7, 0.82, Shield);
    EXPECT_GT(before, 0.2) << "the shield while the screen is released";
    EXPECT_LT(after, before / 5.0) << "the shield once the screen is held";
    EXPECT_GT(riding.Share(0.0, 0.5, 1.0, 1.0, Road), 0.5) << "road colours in the lower half while riding";
}

TEST_F(RenderTest, TheRunnerDemoShowsItsTexturedTrackTheRipplingStreamAndTheCountdown) {
    Picture shot = Render("540x960", 100, "", "RunnerDemo");
    if (!noContext.empty())
        GTEST_SKIP() << noContext;
    ASSERT_EQ(shot.width, 540);
    // The track's texture: white paint (its dashed centre line and edge lines) on grey asphalt, near the bottom.
    EXPECT_GT(shot.Share(0.0, 0.8, 1.0, 1.0, White), 0.01) << "the track's markings";
    EXPECT_GT(shot.Share(0.3, 0.8, 0.7, 1.0, Road), 0.5) << "asphalt around them";
    // The stream on the left: deep blue with light ripples.
    auto deep = [](glm::ivec3 c) { return c.b > 120 && c.b > c.r + 60 && c.r + c.g + c.b < 450; };
    auto crest = [](glm::ivec3 c) { return c.b > 200 && c.r > 120 && c.b > c.r; };
    EXPECT_GT(shot.Share(0.0, 0.6, 0.15, 0.75, deep), 0.2) << "the stream's water";
    EXPECT_GT(shot.Share(0.0, 0.6, 0.15, 0.75, crest), 0.02) << "ripples on it";
    // The countdown's gold digit in the middle.
    auto gold = [](glm::ivec3 c) { return c.r > 220 && c.g > 160 && c.b < 90; };
    EXPECT_GT(shot.Share(0.35, 0.3, 0.65, 0.5, gold), 0.05) << "the countdown";
}

TEST_F(RenderTest, TheRunnerTitleScreenHasAStripedBackdrop) {
    Picture shot = Render("540x960", 30, "", "StartScreen");
    if (!noContext.empty())
        GTEST_SKIP() << noContext;
    auto dark = [](glm::ivec3 c) { return c.b > c.r + 30 && c.r + c.g + c.b < 180; };
    auto light = [](glm::ivec3 c) { return c.b > c.r + 30 && c.r + c.g + c.b >= 210 && c.r + c.g + c.b < 300; };
    EXPECT_GT(shot.Share(0.0, 0.85, 1.0, 1.0, dark), 0.2) << "dark bands";
    EXPECT_GT(shot.Share(0.0, 0.85, 1.0, 1.0, light), 0.2) << "light bands";
}

TEST_F(RenderTest, WithoutADisplayTheWindowSaysHowToRunAndExitsWithOne) {
    // A display system that is there but cannot be reached: X11 with no DISPLAY.
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ProgramResult result = RunProgram({"--frames", "5", "--data-dir", (scratch / "data").string()}, scratch);
    if (display)
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot open the window"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("xvfb-run"), std::string::npos) << result.err;
}

} // namespace
} // namespace lr::test
