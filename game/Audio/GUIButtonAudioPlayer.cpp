/*
 * Subscribes to the button's click while enabled and plays the sound through the service Init
 * supplied; without a service a click is silent.
 */
#include "game/Audio/GUIButtonAudioPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"

namespace Audio {

void GUIButtonAudioPlayer::Init(AudioService* audioService) {
    _audioService = audioService;
}

void GUIButtonAudioPlayer::Awake() {
    _button = GetComponent<Engine::Button>();
}

void GUIButtonAudioPlayer::OnEnable() {
    // `_listening` keeps a repeated enable from adding the handler twice.
    if (Engine::Button* button = _button.Get(); button && !_listening) {
        button->onClick.Add(this, &GUIButtonAudioPlayer::OnPlayName);
        _listening = true;
    }
}

void GUIButtonAudioPlayer::OnDisable() {
    if (Engine::Button* button = _button.Get(); button && _listening)
        button->onClick.Remove(this, &GUIButtonAudioPlayer::OnPlayName);
    // Cleared even when the button is gone, so the next enable can subscribe afresh.
    _listening = false;
}

void GUIButtonAudioPlayer::OnPlayName() {
    if (AudioService* service = _audioService.Get())
        AudioExtensions::PlayUISound(*service, audioName, false, false);
}

}  // namespace Audio
