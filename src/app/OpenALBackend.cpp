/*
 * Plays audio clips through OpenAL, either on the default output device or on a loopback device
 * that renders into the caller's memory. Play finds or uploads the clip's buffer, takes a source
 * from a pool, and records the pair as a voice; voices whose sound has ended are collected later
 * by Reap, which hands their sources back to the pool. The voice list stays in starting order, and
 * choosing which sound to cut depends on that. Methods that callers use make this backend's
 * context current first, and the private helpers count on it. OpenAL failures are logged and the
 * game goes on without the sound.
 */
#include "app/OpenALBackend.h"

#include "platform/core/Log.h"
#include "platform/media/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace lr {

namespace {

constexpr int kMaxLoopbackRate = 192000;

// Always returns null, so that an opening function can report and leave in one statement. The
// error pointer may be null.
std::shared_ptr<OpenALBackend> Fail(std::string* error, std::string reason) {
    if (error)
        *error = std::move(reason);
    return nullptr;
}

// Reading the code also clears it, and the device has to be still open, so callers fetch the text
// before closing it.
std::string AlcErrorText(ALCdevice* device) {
    ALCenum code = alcGetError(device);
    const ALCchar* text = code == ALC_NO_ERROR ? nullptr : alcGetString(device, code);
    return text ? text : "no detail";
}

} // namespace

// Takes over the device and the context; the destructor destroys both.
OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context, Log* log, bool loopback, int sampleRate)
    : _device(device), _context(context), _log(log), _loopback(loopback), _sampleRate(sampleRate) {
    MakeCurrent();
    alGetError(); // start from a clean error state
    _floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    if (loopback)
        _render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    alListenerf(AL_GAIN, 1.0f);
    Check("setting the master volume");
}

namespace {

// Probing for a device makes the sound libraries print their own lines on stderr (a page of them on a machine with
// no sound card). Our caller logs one clear line instead, so their chatter is held back while the device opens.
ALCdevice* OpenDefaultDeviceQuietly() {
    setenv("ALSOFT_LOGLEVEL", "0", 0); // respects a level the user set
    // Text already buffered belongs to the real stderr, so it is written out before the descriptor
    // is switched.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the original could be saved, since otherwise there would be no way back.
    if (saved >= 0 && devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        // Flushed while still pointing at /dev/null, or the held-back text would appear after the
        // switch.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (devNull >= 0)
        close(devNull);
    return device;
}

} // namespace

std::shared_ptr<OpenALBackend> OpenALBackend::Open(Log* log, std::string* error) {
    ALCdevice* device = OpenDefaultDeviceQuietly();
    if (!device)
        // OpenAL's own code here says little (it reports running out of memory), so it is left out.
        return Fail(error, "audio: no sound output device could be opened, so the game runs silent");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        std::string detail = AlcErrorText(device);
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return Fail(error, "audio: the output device could not be set up (OpenAL: " + detail + ")");
    }
    // Stays 0 if the device does not answer.
    int rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::shared_ptr<OpenALBackend>(new OpenALBackend(device, context, log, false, rate));
}

// Opens a device that makes sound only when RenderLoopback asks for it, in mono float at the given
// rate. Each extension function is looked up by name and tested before use, since the library may
// lack it.
std::shared_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int sampleRate, std::string* error, Log* log) {
    if (sampleRate <= 0 || sampleRate > kMaxLoopbackRate)
        return Fail(error, "audio: loopback sample rate " + std::to_string(sampleRate) + " is outside 1.." +
                               std::to_string(kMaxLoopbackRate));
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        return Fail(error, "audio: this OpenAL library has no loopback device (ALC_SOFT_loopback)");
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !formatSupported || !render)
        return Fail(error, "audio: this OpenAL library lists ALC_SOFT_loopback but lacks its functions");

    ALCdevice* device = openLoopback(nullptr);
    if (!device)
        return Fail(error, "audio: the loopback device could not be opened (OpenAL: " + AlcErrorText(nullptr) + ")");
    if (formatSupported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        return Fail(error, "audio: the loopback device cannot render mono float samples at " +
                               std::to_string(sampleRate) + " Hz");
    }
    // Key and value pairs ended by a 0. The format must be the one checked above, because
    // RenderLoopback hands out plain floats, one per frame.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        std::string detail = AlcErrorText(device);
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return Fail(error, "audio: the loopback device could not be set up (OpenAL: " + detail + ")");
    }
    return std::shared_ptr<OpenALBackend>(new OpenALBackend(device, context, log, true, sampleRate));
}

// Takes things down in the order OpenAL needs: sources let go of their buffers, then sources,
// buffers, context and device are removed. A buffer still attached to a source cannot be deleted.
OpenALBackend::~OpenALBackend() {
    MakeCurrent();
    for (unsigned source : _sources) {
        ALuint id = source;
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
    }
    if (!_sources.empty()) {
        std::vector<ALuint> ids(_sources.begin(), _sources.end());
        alDeleteSources(static_cast<ALsizei>(ids.size()), ids.data());
    }
    for (auto& [key, entry] : _buffers) {
        ALuint id = entry.buffer;
        alDeleteBuffers(1, &id);
    }
    alGetError();
    // A context must not be current when it is destroyed. If another backend's context is current,
    // it is left alone.
    if (alcGetCurrentContext() == _context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void OpenALBackend::MakeCurrent() {
    // Several backends may live at once (a test's loopback beside another); OpenAL calls go to the current one.
    if (alcGetCurrentContext() != _context)
        alcMakeContextCurrent(_context);
}

// Returns true when no error is pending. Reading the error clears it, and OpenAL keeps only the
// first one since the last read, so a check after several calls covers them all under one name.
bool OpenALBackend::Check(const char* operation) {
    ALenum code = alGetError();
    if (code == AL_NO_ERROR)
        return true;
    const ALchar* text = alGetString(code);
    Report(std::string("audio: ") + operation + " failed (OpenAL: " + (text ? text : "unknown error") + ")");
    return false;
}

void OpenALBackend::Report(const std::string& line) {
    // Once per kind of failure: a fault that repeats every frame must not flood the log.
    if (_reported.insert(line).second && _log)
        _log->Write(line);
}

std::vector<OpenALBackend::Voice>::iterator OpenALBackend::Find(VoiceId voice) {
    return std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

// Stops the voice and returns its source to the pool in a neutral state: no buffer, so the buffer
// can be deleted later, and no looping. Erasing shifts the later voices down, so indexes and
// iterators past this one no longer hold, but their order does.
void OpenALBackend::Release(size_t index) {
    ALuint source = _voices[index].source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    Check("stopping a sound");
    _freeSources.push_back(source);
    _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenALBackend::Reap() {
    // Runs backwards because Release erases the entry: with three voices it visits 2, 1, 0, and
    // nothing still to be visited moves.
    for (size_t i = _voices.size(); i-- > 0;) {
        // Starts as stopped, so a voice whose state cannot be read is released instead of holding
        // its source.
        ALint state = AL_STOPPED;
        alGetSourcei(_voices[i].source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED)
            Release(i);
    }
    Check("reading a sound's state");
}

// Returns the OpenAL buffer for a clip, uploading it on first use, or 0 on failure. Entries are
// found by the clip's address but count only while that clip lives, so a new clip at a reused
// address gets its own upload.
unsigned OpenALBackend::BufferFor(const AudioClipPtr& clip) {
    auto found = _buffers.find(clip.get());
    if (found != _buffers.end() && !found->second.clip.expired())
        return found->second.buffer;

    // Forget clips that are gone. No source holds their buffers: a voice keeps its clip alive while it sounds.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            ALuint id = it->second.buffer;
            alDeleteBuffers(1, &id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
    Check("freeing a sound's buffer");

    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!Check("making a sound buffer"))
        return 0;
    const std::vector<float>& samples = clip->samples();
    if (_floatBuffers) {
        alBufferData(id, AL_FORMAT_MONO_FLOAT32, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(float)),
                     clip->sampleRate());
    } else {
        std::vector<int16_t> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            // Clamped first so that loud samples do not wrap around: 1.7 becomes 32767, 0.5
            // becomes 16384, -1 becomes -32767.
            return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate());
    }
    if (!Check("uploading a sound")) {
        alDeleteBuffers(1, &id);
        alGetError();
        return 0;
    }
    // Holds the clip weakly, so the cache does not keep it in memory. An old entry at this address
    // was erased in the sweep above.
    _buffers[clip.get()] = Buffer{clip, id};
    ++_uploads;
    return id;
}

// Sources are made one at a time, up to kMaxVoices, and reused from then on. If OpenAL refuses
// another one, the search below works with those that exist. Returns 0 when no source can be had.
unsigned OpenALBackend::TakeSource() {
    if (_freeSources.empty() && static_cast<int>(_sources.size()) < kMaxVoices) {
        ALuint id = 0;
        alGenSources(1, &id);
        if (Check("making a sound source")) {
            // On the listener: no distance fading and no panning, the clip sounds as made.
            alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
            Check("setting up a sound source");
            _sources.push_back(id);
            _freeSources.push_back(id);
        }
    }
    if (_freeSources.empty()) {
        // Every source is busy: the oldest one-shot gives way. Looping voices (the music) are never cut.
        auto oldest = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == _voices.end()) {
            Report("audio: every sound source is busy with a looping sound; a sound was dropped");
            return 0;
        }
        // Puts the freed source on the free list, so back() below has an element.
        Release(static_cast<size_t>(oldest - _voices.begin()));
    }
    unsigned source = _freeSources.back();
    _freeSources.pop_back();
    return source;
}

// Starts a clip under the caller's id; a voice already using that id is cut and replaced. An empty
// or null clip returns before that, leaving the old voice playing.
void OpenALBackend::Play(VoiceId voice, const AudioClipPtr& clip, float pitch, float volume, float masterVolume,
                         bool loop) {
    if (!clip || clip->empty())
        return;
    MakeCurrent();
    // Finished voices go first, which frees their sources and drops their hold on clips, so
    // BufferFor can forget those and TakeSource need not cut a sound that is still playing.
    Reap();
    auto existing = Find(voice);
    if (existing != _voices.end())
        Release(static_cast<size_t>(existing - _voices.begin()));

    alListenerf(AL_GAIN, AudioSystem::SaneVolume(masterVolume));
    Check("setting the master volume");
    // The buffer comes before the source, so a failed upload does not cost another sound its
    // place.
    unsigned buffer = BufferFor(clip);
    if (buffer == 0)
        return;
    unsigned source = TakeSource();
    if (source == 0)
        return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, AudioSystem::SanePitch(pitch));
    alSourcef(source, AL_GAIN, AudioSystem::SaneVolume(volume));
    alSourcePlay(source);
    if (!Check("playing a sound")) {
        // No voice was recorded yet, so the source is handed back here by hand, with its buffer
        // detached as Release would do.
        alSourcei(source, AL_BUFFER, 0);
        alGetError();
        _freeSources.push_back(source);
        return;
    }
    // Keeping the clip pointer in the voice keeps the clip alive, and with it the buffer, while
    // the source uses it.
    _voices.push_back(Voice{voice, source, clip, loop});
}

// An unknown id is ignored, as happens when the sound has ended and was already collected.
void OpenALBackend::Stop(VoiceId voice) {
    MakeCurrent();
    auto found = Find(voice);
    if (found != _voices.end())
        Release(static_cast<size_t>(found - _voices.begin()));
}

// Changes a sound that is still listed; the id of one already collected does nothing.
void OpenALBackend::Update(VoiceId voice, float pitch, float volume) {
    MakeCurrent();
    auto found = Find(voice);
    if (found == _voices.end())
        return;
    alSourcef(found->source, AL_PITCH, AudioSystem::SanePitch(pitch));
    alSourcef(found->source, AL_GAIN, AudioSystem::SaneVolume(volume));
    Check("changing a sound's pitch or volume");
}

void OpenALBackend::SetMasterVolume(float masterVolume) {
    MakeCurrent();
    alListenerf(AL_GAIN, AudioSystem::SaneVolume(masterVolume));
    Check("setting the master volume");
}

// Fills out with the next frames of sound; out needs room for that many floats, as the output is
// mono. On a backend that is not a loopback it writes silence.
void OpenALBackend::RenderLoopback(float* out, int frames) {
    if (!out || frames <= 0)
        return;
    if (!_loopback || !_render) {
        std::fill(out, out + frames, 0.0f);
        return;
    }
    _render(_device, out, frames);
    MakeCurrent();
    // Rendering is what moves loopback time on, so voices that ended within this block are
    // collected right after it.
    Reap();
}

// Collects finished voices first, so the count holds only those playing or paused.
int OpenALBackend::voiceCount() {
    MakeCurrent();
    Reap();
    return static_cast<int>(_voices.size());
}

} // namespace lr
