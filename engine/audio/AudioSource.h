#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {

class AudioClip;

// Plays clips on the audio backend: its own clip with Play (looping or once), and any number
// of one-shots over it. Volume and mute reach the voices already playing. A copy made by
// Instantiate takes the settings (clip, volume, mute, loop) and plays nothing. Disabling or
// destroying the source stops its voices.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return _volume; }
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    void SetMute(bool mute);

    // Starts the clip from its beginning (again, if it was playing).
    void Play();
    // Plays `oneShotClip` once at volume times volumeScale; one-shots overlap freely and
    // outlive a later Play.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
    // Stops the clip and the one-shots.
    void Stop();
    // Whether the clip started by Play still sounds.
    bool isPlaying() const;
    // One-shots still sounding.
    int playingOneShots() const;

    // The voices on the backend, for tests that look at what the backend was given.
    VoiceId voice() const { return _epoch == AudioSystem::Epoch() ? _voice : 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float Effective(float scale) const;
    void ApplyVolume();
    void StopAll();
    bool Current() const { return _epoch == AudioSystem::Epoch(); }

    float _volume = 1.0f;
    bool _mute = false;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
    std::uint64_t _epoch = 0;
};

// Tweens the source's volume to endValue, with the source as the tween's target; it stops
// quietly once the source is destroyed.
Tween DOFade(AudioSource& source, float endValue, float duration);

}  // namespace Engine
