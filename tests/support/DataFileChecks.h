#pragma once

// Checks shared by the tests of the designer files (levels.json, tuning.json), which are read alike.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lr::test {

// A designer file as the game ships it, in the source tree's assets folder.
inline std::filesystem::path ShippedFile(const std::string& name) {
    return std::filesystem::path(LR_TEST_SOURCE_DIR) / "assets" / name;
}

inline nlohmann::json ShippedJson(const std::string& name) {
    std::ifstream in(ShippedFile(name));
    return nlohmann::json::parse(in);
}

// `text` with its first `from` replaced by `to`; `from` must be there.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A file refused with one printable line that names `file` and holds every one of `parts`.
inline void ExpectRefused(bool parsed, const std::string& error, const std::string& file,
                          const std::vector<std::string>& parts, const std::string& what) {
    EXPECT_FALSE(parsed) << what;
    EXPECT_THAT(error, ::testing::HasSubstr(file + ": ")) << what;
    for (const std::string& part : parts)
        EXPECT_THAT(error, ::testing::HasSubstr(part)) << what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << what; // one line
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << what;
}

} // namespace lr::test
