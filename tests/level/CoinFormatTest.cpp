/*
 * Checks the short coin text: counts up to 1000 are written in full, larger ones in thousands with
 * at most one decimal, whatever the global locale.
 */
#include "level/CoinFormat.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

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

// A number format with a decimal comma, as some players' phones have.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(CoinFormatTest, DecimalMarkIsAlwaysAPoint) {
    // The locale owns the facet and deletes it. The previous global locale is put back before the
    // check, so later tests run under it.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string shown = ShortCoinForm(1250);
    std::locale::global(previous);
    EXPECT_EQ(shown, "1.2k");
}

} // namespace
} // namespace lr
