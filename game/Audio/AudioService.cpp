/*
 * Plays the main theme and the named interface sounds. PlayUISound looks up the catalogue entry,
 * then either fires a one-shot on the shared source or clones that source for a sound that can be
 * stopped by name. The map of stoppable sources holds the latest clone for each name, and the
 * query and stop methods read it. The mute setters store a flag and let UpdateSettings push both
 * flags to the shared sources.
 */
#include "game/Audio/AudioService.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Audio {

void AudioService::Start() {
    UpdateSettings();
}

void AudioService::PlayMainTheme() {
    if (auto* source = _mainThemeAudioSource.Get()) source->Play();
}

Engine::Tween AudioService::DOFadeMainTheme(float volume, float duration) {
    Engine::AudioSource* source = _mainThemeAudioSource.Get();
    if (!source) return {};
    Engine::Tweens::Kill(source);
    return Engine::DOFade(*source, volume, duration);
}

// The result points into _configs, so it holds only until that vector is changed.
const AudioConfig* AudioService::FindConfig(const std::string& soundName) const {
    for (const AudioConfig& config : _configs)
        if (config.Name == soundName) return &config;
    return nullptr;
}

void AudioService::PlayUISound(const std::string& soundName, bool isStoppable, bool isLooped) {
    if (keepPlayedSounds) _playedSounds.push_back(soundName);
    const AudioConfig* config = FindConfig(soundName);
    if (!config) {
        Engine::Debug::LogError("AudioService: Can't find config for name " + soundName);
        return;
    }
    Engine::AudioSource* ui = _uiAudioSource.Get();
    if (!ui) return;
    if (!isStoppable) {
        // The looping flag has no effect on this path; it applies to stoppable sounds alone.
        ui->PlayOneShot(config->AudioClip, config->Volume);
        return;
    }
    Engine::GameObject* copyObject =
        Engine::Instantiate(ui->gameObject(), _stoppableUIAudioSourcesContainer.Get());
    auto* copy = copyObject ? copyObject->GetComponent<Engine::AudioSource>() : nullptr;
    if (!copy) return;
    copy->clip = config->AudioClip;
    copy->loop = isLooped;
    copy->SetVolume(config->Volume);
    copy->Play();
    // The earlier copy is removed only once the new one exists, so a failed clone leaves the old
    // sound playing and the map unchanged.
    auto& slot = _stoppableUIAudioSources[soundName];
    if (Engine::AudioSource* previous = slot.Get()) {
        previous->Stop();
        Engine::Destroy(&previous->gameObject());
    }
    slot = copy;
}

bool AudioService::ContainsStoppable(const std::string& soundName) const {
    const auto it = _stoppableUIAudioSources.find(soundName);
    // An entry stays in the map after its sound ends, so finding the name is not enough: the
    // source must still exist and be playing.
    return it != _stoppableUIAudioSources.end() && it->second && it->second->isPlaying();
}

Engine::AudioSource* AudioService::StoppableSource(const std::string& soundName) const {
    const auto it = _stoppableUIAudioSources.find(soundName);
    return it == _stoppableUIAudioSources.end() ? nullptr : it->second.Get();
}

void AudioService::StopSound(const std::string& soundName) {
    const auto it = _stoppableUIAudioSources.find(soundName);
    if (it == _stoppableUIAudioSources.end()) {
        Engine::Debug::LogError("AudioSource: There is no stoppable audio source for soundName " +
                                soundName);
        return;
    }
    // The stopped copy stays in the map until the next stoppable play of the same name replaces
    // it.
    if (Engine::AudioSource* source = it->second.Get()) source->Stop();
}

void AudioService::UpdateSettings() {
    if (auto* ui = _uiAudioSource.Get()) ui->SetMute(_isUIMute);
    if (auto* theme = _mainThemeAudioSource.Get()) theme->SetMute(_isMainThemeMuted);
}

void AudioService::SetMainThemeMuted(bool isMainThemeMuted) {
    _isMainThemeMuted = isMainThemeMuted;
    UpdateSettings();
}

void AudioService::SetUIMuted(bool isUIMute) {
    _isUIMute = isUIMute;
    UpdateSettings();
}

void AudioService::AddListener(IAudioServiceListener* listener) {
    // Null and already registered listeners are ignored, so each is held once.
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void AudioService::RemoveListener(IAudioServiceListener* listener) {
    std::erase(_listeners, listener);
}

}  // namespace Audio
