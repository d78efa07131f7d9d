/*
 * Plays audio clips through SDL_mixer and gives each started sound a voice id of its own, because
 * the mixer reuses its channels. Loaded chunks are cached by path. `_owners` maps a channel to its
 * latest voice and `_channels` maps a voice back to its channel; the two must change together.
 * Once a channel is reused, the older id no longer resolves, so a late Stop or SetVolume leaves
 * the newer sound alone.
 */
#include "render/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"

namespace Render {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;

// Clamps first, then rounds to the mixer's integer scale: with a maximum of 128, 0.5 gives 64 and
// 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("cannot start SDL audio: {}", SDL_GetError());
        return nullptr;
    }
    // No backend exists yet whose destructor would shut the subsystem down, so a failure here has
    // to undo the init above.
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = fmt::format("cannot open an audio device: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // One slot per channel the mixer reports, with 0 meaning that no voice has used it yet.
    backend->_owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->_description =
        fmt::format("{}, {} Hz, {} channels", driver ? driver : "?", frequency, channels);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Order matters: playback stops before the chunks it reads are freed, and the chunks go before
    // the mixer closes. Null entries are files that failed to load.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const Engine::AudioClip& clip) {
    if (clip.path.empty()) return nullptr;
    const std::string path = clip.path.string();
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    // Said once: the clip is then silent for the rest of the run.
    if (!chunk)
        Engine::Debug::LogWarning(
            fmt::format("cannot read the sound file \"{}\": {}", path, Mix_GetError()));
    // A failed load is stored as null too, so later calls return from the cache without reading
    // the file or warning again.
    _chunks.emplace(path, chunk);
    return chunk;
}

Engine::VoiceId SdlAudioBackend::Play(const Engine::AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With no channel free, the pool doubles (32 becomes 64) and the sound is tried once more;
    // sounds already playing keep their channels.
    if (channel < 0) {
        const auto more = static_cast<int>(_owners.size() * 2);
        _owners.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (static_cast<std::size_t>(channel) >= _owners.size())
        _owners.resize(static_cast<std::size_t>(channel) + 1, 0);
    const Engine::VoiceId id = _next++;
    // The mixer chose this channel because its earlier sound had ended, so that voice's entry is
    // dropped; otherwise `_channels` would grow with each sound played.
    if (const Engine::VoiceId previous = _owners[static_cast<std::size_t>(channel)])
        _channels.erase(previous);
    _owners[static_cast<std::size_t>(channel)] = id;
    _channels.emplace(id, channel);
    return id;
}

int SdlAudioBackend::ChannelOf(Engine::VoiceId voice) const {
    const auto it = _channels.find(voice);
    if (it == _channels.end()) return -1;
    const auto channel = static_cast<std::size_t>(it->second);
    return channel < _owners.size() && _owners[channel] == voice ? it->second : -1;
}

void SdlAudioBackend::Stop(Engine::VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetVolume(Engine::VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

// A finished voice keeps its channel entry until the channel is reused, so the mixer must also be
// asked whether it is still sounding.
bool SdlAudioBackend::IsPlaying(Engine::VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::Update(float listenerVolume, bool paused) {
    // Compared after rounding, so a change too small to move the integer volume makes no mixer
    // call.
    if (const int master = MixVolume(listenerVolume); master != _masterVolume) {
        Mix_MasterVolume(master);
        _masterVolume = master;
    }
    if (paused == _paused) return;
    _paused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace Render
