#include "game/Audio/AudioService.h"

namespace Audio {

void AudioService::Start() {
    UpdateSettings();
}

void AudioService::PlayMainTheme() {
    _isMainThemePlaying = true;
}

void AudioService::DOFadeMainTheme(float volume, float /*duration*/) {
    _mainThemeTargetVolume = volume;
}

void AudioService::PlayUISound(const std::string& soundName, bool /*isStoppable*/,
                               bool /*isLooped*/) {
    if (keepPlayedSounds) _playedSounds.push_back(soundName);
}

bool AudioService::ContainsStoppable(const std::string& /*soundName*/) const {
    return false;
}

void AudioService::StopSound(const std::string& /*soundName*/) {}

void AudioService::UpdateSettings() {}

void AudioService::SetMainThemeMuted(bool isMainThemeMuted) {
    _isMainThemeMuted = isMainThemeMuted;
    UpdateSettings();
}

void AudioService::SetUIMuted(bool isUIMute) {
    _isUIMute = isUIMute;
    UpdateSettings();
}

}  // namespace Audio
