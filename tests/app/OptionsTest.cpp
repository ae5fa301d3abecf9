/*
 * Runs command lines through ParseOptions and checks the window settings that come back. A good
 * line yields options, with defaults for whatever was not given; a bad one yields no options, exit
 * status 2 and a message that says why.
 */
#include "app/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lr {
namespace {

using ::testing::HasSubstr;

// Builds argv as main would get it, with the program name first. The pointers refer to the strings
// in args, which live until this function returns.
ParsedOptions Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"lanerider"};
    // By reference, because c_str() of a per-iteration copy would dangle once the loop moves on.
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(OptionsTest, WindowOptionsHaveDefaultsAndAreRead) {
    ParsedOptions plain = Parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->windowWidth, 540);
    EXPECT_EQ(plain.options->windowHeight, 960);
    EXPECT_FALSE(plain.options->screenshotFile);
    EXPECT_FALSE(plain.options->profile);

    // The capital X shows that the separator may be in either case.
    ParsedOptions set = Parse({"--size", "720X1280", "--screenshot", "shot.png", "--profile"});
    ASSERT_TRUE(set.options) << set.output;
    EXPECT_EQ(set.options->windowWidth, 720);
    EXPECT_EQ(set.options->windowHeight, 1280);
    EXPECT_EQ(set.options->screenshotFile, "shot.png");
    EXPECT_TRUE(set.options->profile);
}

TEST(OptionsTest, BadWindowOptionsExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A zero side or trailing text counts as a malformed size, while a well-formed but too large
    // one gets the range message. The last row has valid options that cannot be combined.
    const std::vector<Case> cases = {
        {{"--size", "540"}, "expected WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "expected WIDTHxHEIGHT"},
        {{"--size", "540x"}, "expected WIDTHxHEIGHT"},
        {{"--size", "-540x960"}, "expected WIDTHxHEIGHT"},
        {{"--size", "540x960x2"}, "expected WIDTHxHEIGHT"},
        {{"--size", "99999x960"}, "from 1 to 16384"},
        {{"--size", "wide"}, "expected WIDTHxHEIGHT"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs the window"},
    };
    for (const Case& c : cases) {
        ParsedOptions parsed = Parse(c.args);
        EXPECT_FALSE(parsed.options) << c.args.back();
        EXPECT_EQ(parsed.exitCode, 2) << c.args.back();
        EXPECT_THAT(parsed.output, HasSubstr(c.message)) << c.args.back();
    }
}

} // namespace
} // namespace lr
