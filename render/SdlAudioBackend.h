#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Render {

// The desktop's sound: SDL_mixer, 44.1 kHz stereo, one mixer channel per voice (more are
// added when all are busy). A clip's file is decoded on its first play and kept. The listener's
// volume is the mixer's master volume and its pause pauses every channel.
class SdlAudioBackend final : public Engine::IAudioBackend {
public:
    // Null with `error` set when there is no audio device (SDL_AUDIODRIVER picks one).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    Engine::VoiceId Play(const Engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(Engine::VoiceId voice) override;
    void SetVolume(Engine::VoiceId voice, float volume) override;
    bool IsPlaying(Engine::VoiceId voice) const override;
    void Update(float listenerVolume, bool paused) override;

    // "disk, 44100 Hz, 2 channels" as the device was opened.
    const std::string& description() const { return _description; }

private:
    SdlAudioBackend() = default;
    Mix_Chunk* Chunk(const Engine::AudioClip& clip);
    // The channel the voice plays on, or -1 once the channel went to another voice.
    int ChannelOf(Engine::VoiceId voice) const;

    std::map<std::string, Mix_Chunk*> _chunks;
    std::unordered_map<Engine::VoiceId, int> _channels;
    std::vector<Engine::VoiceId> _owners;  // per channel: the voice last started on it
    Engine::VoiceId _next = 1;
    bool _paused = false;
    int _masterVolume = -1;
    std::string _description;
};

}  // namespace Render
