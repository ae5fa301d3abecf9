/*
 * Looks up the object's audio source once at creation and plays each clip on it as an overlapping
 * one-shot.
 */
#include "platform/framework/SoundManager.h"

#include "platform/core/World.h"
#include "platform/media/AudioSource.h"

namespace lr {

void SoundManager::OnCreate() {
    _source = gameObject().GetComponent<AudioSource>();
    if (!_source)
        Report("no audio source to play on; silent");
}

void SoundManager::PlaySound(const AudioClipPtr& clip, glm::vec3) {
    AudioSource* source = _source.get();
    if (!source || !clip)
        return;
    // Set before the call, because a one-shot keeps the pitch it starts with.
    source->pitch = world().random().Range(0.9f, 1.1f);
    source->PlayOneShot(clip);
}

} // namespace lr
