#pragma once

#include "platform/media/AudioBackend.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lr {

class Log;

// The audio system's voices on an OpenAL device. Each clip is uploaded once into a buffer (kept while the clip
// lives); voices play on sources taken from a pool and handed back when they end or are stopped. Sources sit on
// the listener, so a clip sounds as it was made: the volume is the source gain, the pitch its playback rate, and
// the master volume the listener gain. An OpenAL error is logged once per operation and never stops the game.
//
// Calls come from the main thread. The log must outlive the backend; nothing is logged from the destructor.
class OpenALBackend : public AudioBackend {
public:
    // The most voices sounding at once; a new voice past this replaces the oldest one-shot.
    static constexpr int kMaxVoices = 64;

    // The default output device, reporting to `log` (which may be null, and set later with SetLog). Returns null
    // and sets `error` (when not null) to a one-line reason when no device can be opened, as on a machine without
    // a sound card. Logs nothing on failure: the caller reports it.
    static std::shared_ptr<OpenALBackend> Open(Log* log, std::string* error);
    // A device that plays into memory instead of a sound card (ALC_SOFT_loopback), for tests: RenderLoopback mixes
    // the voices into mono float samples at `sampleRate` hertz. Null, with the reason in `error`, when the OpenAL
    // library lacks the extension or the format.
    static std::shared_ptr<OpenALBackend> OpenLoopback(int sampleRate, std::string* error, Log* log = nullptr);

    ~OpenALBackend() override;
    void SetLog(Log* log) { _log = log; }
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    void Play(VoiceId voice, const AudioClipPtr& clip, float pitch, float volume, float masterVolume,
              bool loop) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, float pitch, float volume) override;
    void SetMasterVolume(float masterVolume) override;

    // Loopback devices only: mixes the next `frames` mono samples into `out`. Fills silence on a device that is
    // not a loopback one.
    void RenderLoopback(float* out, int frames);
    bool loopback() const { return _loopback; }
    int sampleRate() const { return _sampleRate; }

    // Voices still sounding (ended voices are handed back on the next call), the sources made so far, the clips
    // held as buffers, and the uploads since the device opened.
    int voiceCount();
    int sourceCount() const { return static_cast<int>(_sources.size()); }
    int bufferCount() const { return static_cast<int>(_buffers.size()); }
    int uploadCount() const { return _uploads; }

private:
    struct Voice {
        VoiceId id = 0;
        unsigned source = 0;
        AudioClipPtr clip; // keeps the clip, and so its buffer, alive while it sounds
        bool loop = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenALBackend(ALCdevice* device, ALCcontext* context, Log* log, bool loopback, int sampleRate);

    void MakeCurrent();
    // Reads OpenAL's error state; logs the first failure of each operation. True when there was none.
    bool Check(const char* operation);
    void Report(const std::string& line);
    // Hands the sources of voices that have ended back to the pool.
    void Reap();
    void Release(size_t index);
    unsigned BufferFor(const AudioClipPtr& clip);
    unsigned TakeSource();
    std::vector<Voice>::iterator Find(VoiceId voice);

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    Log* _log = nullptr;
    bool _loopback = false;
    int _sampleRate = 0;
    bool _floatBuffers = false;               // AL_EXT_FLOAT32: clips upload as they are, else as 16-bit
    LPALCRENDERSAMPLESSOFT _render = nullptr; // on loopback devices

    std::vector<Voice> _voices; // oldest first
    std::vector<unsigned> _sources;
    std::vector<unsigned> _freeSources;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
    std::set<std::string> _reported;
    int _uploads = 0;
};

} // namespace lr
