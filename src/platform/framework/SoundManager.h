#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"

#include <glm/glm.hpp>

namespace lr {

class AudioSource;

// Plays the short sound effects of a runner scene (a pick-up, a crash) on the audio source of its object. One per
// scene; others reach it as the scene singleton.
class SoundManager : public Behaviour {
public:
    // Plays `clip` once at a pitch drawn from [0.9, 1.1]. The position is where the sound happens; the game's
    // sound is not placed in space, so it is not used yet.
    void PlaySound(const AudioClipPtr& clip, glm::vec3 position);

protected:
    void OnCreate() override;

private:
    Ref<AudioSource> _source;
};

} // namespace lr
