/*
 * Checks that the sound and vibration switches are restored from the store, flipped, saved and
 * obeyed, and that the music player survives a scene change. SettingsScene writes the stored
 * values first and then boots a small level, so the settings read them as they would in a later
 * session. A switch's state shows in three places that must agree: the settings' flag, the stored
 * number and the mirrored scale of its button. Sound acts through the master volume, while
 * vibration acts by letting requests through to the haptics service.
 */
#include "settings/SettingsManager.h"

#include "level/PrefsKeys.h"
#include "level/UIManager.h"
#include "platform/PlatformServices.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/ui/Button.h"
#include "settings/MusicManager.h"
#include "settings/VibrationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace lr {
namespace {

// A level-like scene with the screens' two switches, the settings and the vibration manager.
struct SettingsScene {
    // An empty optional leaves the key out of the store altogether, which is not the same as
    // storing 0: the missing key means switched on, 0 means off.
    explicit SettingsScene(std::optional<int> sound, std::optional<int> vibro) {
        RegisterPlatformServices(world);
        if (sound)
            world.store().Set(PrefsKeys::sound, *sound);
        if (vibro)
            world.store().Set(PrefsKeys::vibro, *vibro);
        // The scene's builder fills in the pointers below, so they are null until the boot has run
        // it.
        world.scenes().Register("Level", [this](World& w) {
            auto* screens = w.CreateObject("UIManager")->AddComponent<UIManager>();
            soundSwitch = w.CreateObject("SoundSwitch")->AddComponent<Button>("SoundSwitch");
            vibroSwitch = w.CreateObject("VibroSwitch")->AddComponent<Button>("VibroSwitch");
            // The screens get their buttons before the settings component is made, since the
            // settings mirror those buttons when they start.
            screens->soundSwitch = soundSwitch;
            screens->vibroSwitch = vibroSwitch;
            settings = w.CreateObject("SettingsManager")->AddComponent<SettingsManager>();
            vibration = w.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
        });
        world.Boot("Level");
        world.Frame();
    }

    // Reads the horizontal scale of the button: -1 is the mirrored picture of a switch that is on,
    // 1 that of one that is off or was never stored.
    float soundMirror() const { return soundSwitch->transform().localScale().x; }
    float vibroMirror() const { return vibroSwitch->transform().localScale().x; }
    float volume() { return world.System<AudioSystem>().masterVolume(); }
    size_t vibrations() { return world.System<HapticsSdk>().requests().size(); }

    World world;
    Button* soundSwitch = nullptr;
    Button* vibroSwitch = nullptr;
    SettingsManager* settings = nullptr;
    VibrationManager* vibration = nullptr;
};

TEST(SettingsManagerTest, StoredSwitchesAreRestoredWhenTheSceneStarts) {
    struct Case {
        std::optional<int> sound;
        bool soundOn;
        float volume;
        float soundMirror;
    };
    // The scene's own scale is (1, 1, 1): an absent key leaves it, like the volume.
    const Case cases[] = {
        {std::nullopt, true, 1.0f, 1.0f}, {0, false, 0.0f, 1.0f}, {1, true, 1.0f, -1.0f}, {7, true, 1.0f, -1.0f}};
    for (const Case& c : cases) {
        SettingsScene scene(c.sound, std::nullopt);
        EXPECT_EQ(scene.settings->isSoundOn, c.soundOn);
        EXPECT_EQ(scene.volume(), c.volume);
        EXPECT_EQ(scene.soundMirror(), c.soundMirror);
        EXPECT_TRUE(scene.settings->isVibrationOn);
    }
}

TEST(SettingsManagerTest, SwitchesFlipStoreFlushAndMute) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "lanerider-settings-test-prefs.txt";
    // A file left by an earlier run would put its values into the store when it is opened.
    std::filesystem::remove(file);
    SettingsScene scene(0, std::nullopt);
    // Opened only after the scene has started with sound 0, so the first press turns the sound on
    // and has a real file to be flushed to.
    ASSERT_TRUE(scene.world.store().Open(file));
    scene.settings->SwitchSound();
    EXPECT_TRUE(scene.settings->isSoundOn);
    EXPECT_EQ(scene.world.store().Get(PrefsKeys::sound), 1);
    EXPECT_EQ(scene.soundMirror(), -1.0f);
    EXPECT_EQ(scene.volume(), 1.0f);
    EXPECT_FALSE(scene.world.store().dirty()) << "flushed at every press";

    // No vibration key was stored, so the switch starts on and this press turns it off: 0 in the
    // store and a scale of 1.
    scene.settings->SwitchVibro();
    EXPECT_FALSE(scene.settings->isVibrationOn);
    EXPECT_EQ(scene.world.store().Get(PrefsKeys::vibro), 0);
    EXPECT_EQ(scene.vibroMirror(), 1.0f);
    EXPECT_EQ(scene.vibrations(), 0u) << "the switch itself plays no vibration";
    EXPECT_FALSE(scene.world.store().dirty());
    std::filesystem::remove(file);
}

TEST(SettingsManagerTest, EveryVibrationIsRecordedWhileSwitchedOnAndTheLongOneRumblesAPad) {
    SettingsScene scene(std::nullopt, 0);
    HapticsSdk& haptics = scene.world.System<HapticsSdk>();
    scene.vibration->VibratePop();
    scene.vibration->VibratePeek();
    scene.vibration->VibrateNope();
    scene.vibration->VibrateLong();
    // While switched off, the requests do not even reach the recorded list; they are not merely
    // marked as unplayed.
    EXPECT_EQ(scene.vibrations(), 0u);

    scene.settings->SwitchVibro(); // takes effect with the next request
    scene.vibration->VibratePop();
    scene.vibration->VibrateLong(); // a desktop with no pad: asked for, played nowhere
    std::vector<HapticKind> rumbled;
    haptics.rumble = [&](HapticKind kind) { rumbled.push_back(kind); };
    scene.vibration->VibrateLong(); // a pad is connected
    // With the pad taken away, the last request can be played only by the phone's own vibration,
    // so the pad's list must stay at one entry.
    haptics.rumble = nullptr;
    haptics.isMobilePlatform = true;
    scene.vibration->VibrateLong(); // the handheld vibration of a phone

    std::vector<std::pair<HapticKind, bool>> requests;
    for (const HapticsSdk::Request& request : haptics.requests())
        requests.emplace_back(request.kind, request.played);
    // The first two requests are recorded with nothing to play them, the third is played by the
    // pad and the fourth by the phone.
    EXPECT_EQ(
        requests,
        (std::vector<std::pair<HapticKind, bool>>{
            {HapticKind::Pop, false}, {HapticKind::Long, false}, {HapticKind::Long, true}, {HapticKind::Long, true}}));
    EXPECT_EQ(rumbled, std::vector<HapticKind>{HapticKind::Long});
}

TEST(MusicManagerTest, ThemePlaysOnAPlayerThatOutlivesTheSceneAndStoredSilenceMutes) {
    World world;
    RegisterPlatformServices(world);
    // Stored before the boot, because the music manager applies the silence when it starts.
    world.store().Set(PrefsKeys::sound, 0);
    world.scenes().Register("Boot", [](World& w) {
        auto* music = w.CreateObject("Music")->AddComponent<MusicManager>();
        music->musicPlayer = music->gameObject().AddComponent<AudioSource>();
        music->mainTheme = AudioClip::Tone("theme", 220.0f, 1.0f).Share();
    });
    world.scenes().Register("Level1", [](World&) {});
    world.Boot("Boot");
    world.Frame();
    auto* player = world.FindFirst<AudioSource>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->loop);
    // Silence lies in the master volume alone: the theme is playing and looping all the while,
    // only at volume 0.
    EXPECT_EQ(world.System<AudioSystem>().masterVolume(), 0.0f);
    world.LoadScene("Level1");
    world.Frame();
    // The same pointer, still playing, shows that the player was carried over and not made again
    // by the new scene, whose builder is empty.
    EXPECT_EQ(world.FindFirst<AudioSource>(), player);
    EXPECT_TRUE(player->isPlaying());
}

} // namespace
} // namespace lr
