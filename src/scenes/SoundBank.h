#pragma once

#include "platform/media/AudioClip.h"

#include <span>
#include <string_view>

namespace lr {

// The game's sounds, shared by every scene that plays them. Each is synthesised once, when its samples are first
// needed: by a sound device, or ahead of time by PrepareAll on a thread of its own. A run with no sound device
// never makes them; the game still times every sound by its stated length.
class SoundBank {
public:
    // How one sound is made, and how long it is.
    struct Recipe {
        std::string_view name;
        int sampleRate;
        float seconds;
        AudioClip (*make)();
    };
    static std::span<const Recipe> Recipes();
    // Makes every sound's samples now, on the calling thread.
    static void PrepareAll();

    static AudioClipPtr Damage();       // the rider is hit
    static AudioClipPtr Revive();       // the rider comes back
    static AudioClipPtr Heal();         // a heart is picked up
    static AudioClipPtr ShieldDamage(); // a car bounces off the sphere
    static AudioClipPtr Coin();         // a coin is collected
    static AudioClipPtr EnemyDeath();   // an enemy blows up
    static AudioClipPtr BombBlast();    // a bomb goes off
    static AudioClipPtr MainTheme();    // the background theme, made to loop seamlessly
};

} // namespace lr
