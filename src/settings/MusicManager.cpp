/*
 * Applies a stored mute, then loops the theme on a player kept across scenes.
 */
#include "settings/MusicManager.h"

#include "level/PrefsKeys.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioSystem.h"

namespace lr {

void MusicManager::OnSceneStart() {
    Store& store = world().store();
    // Only a stored 0 mutes; with no entry the volume is left alone. Coming before the player
    // check, it holds without a player too.
    if (store.Has(PrefsKeys::sound) && store.Get(PrefsKeys::sound) == 0) {
        world().System<AudioSystem>().SetMasterVolume(0.0f);
    }
    AudioSource* player = musicPlayer.get();
    if (!player) {
        Report("no music player");
        return;
    }
    world().KeepAcrossScenes(player->gameObject());
    player->clip = mainTheme;
    player->loop = true;
    player->Play();
}

} // namespace lr
