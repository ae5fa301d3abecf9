#include "level/CoinFormat.h"

#include <cfenv>
#include <charconv>
#include <cmath>

namespace lr {

std::string ShortCoinForm(int coins) {
    if (coins <= 1000)
        return std::to_string(coins);
    // The quotient is taken in single precision, as players have always seen it: 1150 shows 1.1k because
    // 1.15f lies just below 1.15.
    float thousands = static_cast<float>(coins) / 1000.0f;
    double widened = static_cast<double>(thousands);
    // Round half to even at one decimal, independent of the current rounding mode.
    double tenths = widened * 10.0;
    double floor = std::floor(tenths);
    double fraction = tenths - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1.0;
    double value = rounded / 10.0;
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return std::to_string(coins);
    return std::string(buffer, end) + "k";
}

} // namespace lr
