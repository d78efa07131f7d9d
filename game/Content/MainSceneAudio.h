#pragma once

#include "game/Audio/AudioName.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
}  // namespace Engine

namespace Audio {
class AudioService;
}

namespace Content {

// The audio service under `parent`: the main theme's looping source (silent until the match
// fades it in), the interface source the effects play on, the folder of its private copies,
// and the sound catalogue "AudioConfig". A catalogue that cannot be loaded is logged as an
// error; the game then plays without sound.
Audio::AudioService* BuildAudioService(Engine::Transform* parent);

// The button's click sound: a GUIButtonAudioPlayer beside it, which the scene's audio service
// container hands the service.
void AddClickSound(Engine::Button& button, Audio::AudioName sound);

// Gives the services' audio service to every button sound player under `root`, inactive ones
// included, when the scene is built.
void AddAudioServiceContainer(Engine::GameObject& root);

}  // namespace Content
