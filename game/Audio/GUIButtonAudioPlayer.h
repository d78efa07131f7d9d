#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Audio/AudioName.h"

namespace Engine {
class Button;
}

namespace Audio {

class AudioService;

// Plays a click sound when the button on the same object is clicked, once it has a service.
class GUIButtonAudioPlayer : public Engine::Component {
public:
    AudioName audioName = AudioName::ButtonRegular;

    GUIButtonAudioPlayer() = default;
    // A copy listens to its own button once it is enabled.
    GUIButtonAudioPlayer(const GUIButtonAudioPlayer& other)
        : Component(other),
          audioName(other.audioName),
          _button(other._button),
          _audioService(other._audioService) {}

    void Init(AudioService* audioService);
    AudioService* audioService() const { return _audioService.Get(); }

    void OnPlayName();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<AudioService> _audioService;
    bool _listening = false;
};

}  // namespace Audio
