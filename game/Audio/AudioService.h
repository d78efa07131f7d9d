#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/Audio/AudioConfig.h"

namespace Audio {

class IAudioServiceListener;

// Music and sound effects. The main theme loops on its own source, whose volume the match
// fades. Effects are named entries of the catalogue, played as one-shots on the shared
// interface source, or, when stoppable, on a private copy of it (one per name: a new play of
// the name replaces the copy). Two mute flags silence the theme and the effects; a private
// copy keeps the mute state the interface source had when the copy was made.
class AudioService : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> _mainThemeAudioSource;
    Engine::Ref<Engine::AudioSource> _uiAudioSource;
    Engine::Ref<Engine::Transform> _stoppableUIAudioSourcesContainer;
    std::vector<AudioConfig> _configs;

    void Start() override;

    void PlayMainTheme();
    // Tweens the main theme's volume to `volume` over `duration` seconds (scaled time). A new
    // fade replaces the one still running, so an early fade never ends after a later one.
    Engine::Tween DOFadeMainTheme(float volume, float duration);
    void PlayUISound(const std::string& soundName, bool isStoppable, bool isLooped);
    // A private copy exists for the name and is playing.
    bool ContainsStoppable(const std::string& soundName) const;
    void StopSound(const std::string& soundName);
    // Mutes the interface source exactly when effects are muted and the theme's source exactly
    // when the theme is; private copies already made keep their state.
    void UpdateSettings();
    void SetMainThemeMuted(bool isMainThemeMuted);
    void SetUIMuted(bool isUIMute);

    void AddListener(IAudioServiceListener* listener);
    void RemoveListener(IAudioServiceListener* listener);
    const std::vector<IAudioServiceListener*>& Listeners() const { return _listeners; }

    bool IsMainThemeMuted() const { return _isMainThemeMuted; }
    bool IsUIMute() const { return _isUIMute; }
    // The private copy last made for the name (null if none).
    Engine::AudioSource* StoppableSource(const std::string& soundName) const;

    // When set, every name PlayUISound is asked for is noted, in order, found or not: tests of
    // the rules read which cues fired.
    bool keepPlayedSounds = false;
    const std::vector<std::string>& PlayedSounds() const { return _playedSounds; }
    void ClearPlayedSounds() { _playedSounds.clear(); }

private:
    const AudioConfig* FindConfig(const std::string& soundName) const;

    std::map<std::string, Engine::Ref<Engine::AudioSource>> _stoppableUIAudioSources;
    std::vector<IAudioServiceListener*> _listeners;
    bool _isUIMute = false;
    bool _isMainThemeMuted = false;
    std::vector<std::string> _playedSounds;
};

}  // namespace Audio
