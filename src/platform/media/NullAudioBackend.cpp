/*
 * Writes each audio call into one of three lists, for plays, stops and changes, which are bounded
 * separately by the same capacity.
 */
#include "platform/media/NullAudioBackend.h"

#include <algorithm>

namespace lr {

namespace {

// Appends, dropping the oldest entry once `capacity` are held.
template <class T> void Keep(std::deque<T>& list, T entry, size_t capacity) {
    // Without this, a capacity of 0 would pop from an empty deque, which is undefined.
    if (capacity == 0)
        return;
    if (list.size() >= capacity)
        list.pop_front();
    list.push_back(std::move(entry));
}

} // namespace

void NullAudioBackend::Play(VoiceId voice, const AudioClipPtr& clip, float pitch, float volume, float masterVolume,
                            bool loop) {
    // Counted apart from the list, so it keeps rising after old plays are dropped.
    ++_totalPlays;
    Keep(_plays, Played{voice, clip ? clip->name() : std::string(), pitch, volume, masterVolume, loop}, _capacity);
}

void NullAudioBackend::Stop(VoiceId voice) {
    Keep(_stopped, voice, _capacity);
}

void NullAudioBackend::Update(VoiceId voice, float pitch, float volume) {
    Keep(_changes, Change{voice, pitch, volume}, _capacity);
}

int NullAudioBackend::Count(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(_plays.begin(), _plays.end(), [&](const Played& p) { return p.clip == clip; }));
}

// The master volume is a setting and not a record, so it stays.
void NullAudioBackend::Clear() {
    _plays.clear();
    _stopped.clear();
    _changes.clear();
    _totalPlays = 0;
}

} // namespace lr
