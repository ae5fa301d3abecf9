#pragma once

#include <array>

namespace lr {

// The stable names of the game's controls. Replays ("press StartButton") and tests press controls by these.
struct ButtonNames {
    static constexpr const char* StartButton = "StartButton";
    static constexpr const char* PauseButton = "PauseButton";
    static constexpr const char* ResumeButton = "ResumeButton";
    static constexpr const char* RestartButton = "RestartButton";
    static constexpr const char* ReviveButton = "ReviveButton";   // revive through a rewarded ad
    static constexpr const char* CoinsAdButton = "CoinsAdButton"; // double the earned coins through an ad
    static constexpr const char* NextLevelButton = "NextLevelButton";
    static constexpr const char* SettingsButton = "SettingsButton";
    static constexpr const char* SettingsCloseButton = "SettingsCloseButton"; // on the settings panel
    static constexpr const char* SoundSwitch = "SoundSwitch";
    static constexpr const char* VibroSwitch = "VibroSwitch";
    static constexpr const char* ShopButton = "ShopButton";
    static constexpr const char* FacebookButton = "FacebookButton";
    static constexpr const char* TwitterButton = "TwitterButton";
    // The ad service's controls, over the game: the banner, and the close control of a full-screen ad.
    static constexpr const char* AdBanner = "AdBanner";
    static constexpr const char* AdCloseButton = "AdCloseButton";

    // The runner module's scenes.
    static constexpr const char* MainActionButton = "MainActionButton"; // the tap zone of the main action
    static constexpr const char* MenuButton = "MenuButton";
    static constexpr const char* ResetScoreButton = "ResetScoreButton";
    static constexpr const char* CharacterButton = "CharacterButton"; // picks the next runner on the title screen
    static constexpr std::array<const char*, 4> runner{MainActionButton, MenuButton, ResetScoreButton, CharacterButton};

    // The controls of a level scene's screens (the ads' controls come with the ads).
    static constexpr std::array<const char*, 14> all{
        StartButton,    PauseButton, ResumeButton, RestartButton, ReviveButton,   CoinsAdButton, NextLevelButton,
        SettingsButton, SoundSwitch, VibroSwitch,  ShopButton,    FacebookButton, TwitterButton, SettingsCloseButton,
    };
    static constexpr std::array<const char*, 2> ads{AdBanner, AdCloseButton};
};

} // namespace lr
