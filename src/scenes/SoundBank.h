#pragma once

#include "platform/media/AudioClip.h"

namespace lr {

// The game's sounds, synthesised once on first use and shared by every scene that plays them.
class SoundBank {
public:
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
