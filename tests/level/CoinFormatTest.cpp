#include "level/CoinFormat.h"

#include <gtest/gtest.h>

#include <clocale>

namespace lr {
namespace {

TEST(CoinFormatTest, ShortFormAboveOneThousand) {
    struct Case {
        int coins;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},       {999, "999"},     {1000, "1000"}, {1001, "1k"}, {1250, "1.2k"},           {1350, "1.4k"},
        {1150, "1.1k"}, {25500, "25.5k"}, {1999, "2k"},   {-5, "-5"},   {2000000000, "2000000k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortCoinForm(c.coins), c.shown) << c.coins;
}

TEST(CoinFormatTest, DecimalMarkIsAlwaysAPoint) {
    // A locale with a decimal comma must not change what players see.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(ShortCoinForm(1250), "1.2k");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace lr
