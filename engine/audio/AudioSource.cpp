/*
 * Turns a component's settings into voices on the current audio backend and keeps their ids, so
 * that later volume, mute and stop calls can reach them. Ids mean something only to the backend
 * that gave them out, so _epoch records which one that was. Code that uses stored ids first checks
 * Current(), and the play methods drop stale ids and adopt the new epoch before starting a voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Engine {

// Voices and _epoch keep their defaults. Epoch 0 matches no backend, as the system counts from 1,
// so the copy can't touch the original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      _volume(other._volume),
      _mute(other._mute) {}

AudioSource::~AudioSource() {
    StopAll();
}

float AudioSource::Effective(float scale) const {
    // The product is clamped, not the scale: volume 0.5 with scale 3 gives 1, with scale 1.5 gives
    // 0.75.
    return _mute ? 0.0f : std::clamp(_volume * scale, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (!Current()) return;
    IAudioBackend& backend = AudioSystem::Backend();
    if (_voice) backend.SetVolume(_voice, Effective(1.0f));
    for (const OneShot& shot : _oneShots) backend.SetVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    IAudioBackend& backend = AudioSystem::Backend();
    if (!Current()) {
        _voice = 0;
        _oneShots.clear();
        _epoch = AudioSystem::Epoch();
    }
    // Without this the old voice would sound on with its id overwritten, out of reach of Stop.
    if (_voice) backend.Stop(_voice);
    _voice = backend.Play(*clip, Effective(1.0f), loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShotClip) return;
    IAudioBackend& backend = AudioSystem::Backend();
    if (!Current()) {
        _voice = 0;
        _oneShots.clear();
        _epoch = AudioSystem::Epoch();
    }
    // Drops finished one-shots so the list doesn't grow with every call. It has to follow the
    // epoch check, since it asks the backend about stored ids.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !backend.IsPlaying(s.voice); });
    const float scale = std::max(0.0f, volumeScale);
    // The scale is stored with the voice so that ApplyVolume can work out its volume again when
    // the source's volume or mute changes.
    _oneShots.push_back({backend.Play(*oneShotClip, Effective(scale), false), scale});
}

void AudioSource::Stop() {
    StopAll();
}

void AudioSource::StopAll() {
    if (Current()) {
        IAudioBackend& backend = AudioSystem::Backend();
        if (_voice) backend.Stop(_voice);
        for (const OneShot& shot : _oneShots) backend.Stop(shot.voice);
    }
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    return Current() && _voice && AudioSystem::Backend().IsPlaying(_voice);
}

int AudioSource::playingOneShots() const {
    if (!Current()) return 0;
    const IAudioBackend& backend = AudioSystem::Backend();
    return static_cast<int>(
        std::count_if(_oneShots.begin(), _oneShots.end(),
                      [&](const OneShot& s) { return backend.IsPlaying(s.voice); }));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    StopAll();
}

Tween DOFade(AudioSource& source, float endValue, float duration) {
    // The closures hold a Ref and test it on each call, because the tween may outlast the source.
    Ref<AudioSource> ref(&source);
    Tween tween = Tweens::To(
        [ref]() {
            const AudioSource* s = ref.Get();
            return s ? s->volume() : 0.0f;
        },
        [ref](float value) {
            if (AudioSource* s = ref.Get()) s->SetVolume(value);
        },
        endValue, duration);
    tween.SetTarget(&source).SetLink(source);
    return tween;
}

}  // namespace Engine
