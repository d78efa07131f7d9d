#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Audio {

// Music and sound effects. It keeps the mute flags and the main theme's target volume and
// plays nothing yet.
class AudioService : public Engine::Component {
public:
    void Start() override;

    void PlayMainTheme();
    // Fades the main theme's volume to `volume` over `duration` seconds.
    void DOFadeMainTheme(float volume, float duration);
    void PlayUISound(const std::string& soundName, bool isStoppable, bool isLooped);
    bool ContainsStoppable(const std::string& soundName) const;
    void StopSound(const std::string& soundName);
    void UpdateSettings();
    void SetMainThemeMuted(bool isMainThemeMuted);
    void SetUIMuted(bool isUIMute);

    bool IsMainThemeMuted() const { return _isMainThemeMuted; }
    bool IsUIMute() const { return _isUIMute; }
    bool IsMainThemePlaying() const { return _isMainThemePlaying; }
    float MainThemeTargetVolume() const { return _mainThemeTargetVolume; }

    // Tests ask the shell to note the interface sounds it is asked to play, in order.
    bool keepPlayedSounds = false;
    const std::vector<std::string>& PlayedSounds() const { return _playedSounds; }
    void ClearPlayedSounds() { _playedSounds.clear(); }

private:
    bool _isUIMute = false;
    bool _isMainThemeMuted = false;
    bool _isMainThemePlaying = false;
    float _mainThemeTargetVolume = 1.0f;
    std::vector<std::string> _playedSounds;
};

}  // namespace Audio
