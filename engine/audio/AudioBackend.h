#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;

// One clip playing on a backend; 0 is no voice.
using VoiceId = std::uint64_t;

// What actually makes (or pretends to make) the sound. Volumes are a voice's own, in [0, 1],
// with mute already applied; the listener's volume and pause come with Update.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // False for a voice that ended, was stopped or never was.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once a frame, after the tweens: the listener's volume and pause switch.
    virtual void Update(float listenerVolume, bool paused) = 0;
};

// The backend every AudioSource plays on: a silent one unless the platform installs another.
class AudioSystem {
public:
    static IAudioBackend& Backend();
    // Null puts a new silent backend back. Voices of the old backend are forgotten: sources
    // made before report them as not playing.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // Changes with every SetBackend, so that a source can tell its voices belong to an old one.
    static std::uint64_t Epoch();
    // The runtime's frame step: passes the listener's state on. Sound also pauses while the
    // application is paused (in the background), as on a phone.
    static void Update(bool applicationPaused = false);
};

}  // namespace Engine
