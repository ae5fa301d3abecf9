#pragma once

#include <string>

namespace lr {

// The short coin form: counts above 1000 as thousands with one decimal and "k" (1250 -> "1.2k", 1001 -> "1k"),
// others as plain integers. Always written with a point as the decimal mark, whatever the locale.
std::string ShortCoinForm(int coins);

} // namespace lr
