#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"

namespace lr {

class AudioSource;

// Starts the background theme on a player that outlives scene changes.
class MusicManager : public Behaviour {
public:
    Ref<AudioSource> musicPlayer;
    AudioClipPtr mainTheme;

protected:
    void OnSceneStart() override;
};

} // namespace lr
