#pragma once

#include "scenes/GameTuning.h"

#include <gtest/gtest.h>

namespace lr::test {

// The game's own tuning file, read once; a test that builds scenes builds them with it.
inline const GameTuning& ShippedTuning() {
    static const GameTuning tuning = [] {
        std::string error;
        std::optional<GameTuning> loaded = GameTuning::LoadGameFile(&error);
        EXPECT_TRUE(loaded) << error;
        return loaded ? *loaded : GameTuning{};
    }();
    return tuning;
}

} // namespace lr::test
