/*
 * Creates the audio service with its sources and connects button sounds to it in two steps.
 * AddClickSound gives a button a player that knows only the name of its sound;
 * AddAudioServiceContainer, called once the interface is built, supplies the service.
 */
#include "game/Content/MainSceneAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Audio/AudioConfig.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/Audio/AudioServiceContainer.h"
#include "game/Audio/GUIButtonAudioPlayer.h"
#include "game/Services/GameServices.h"

namespace Content {

// The sources are made whether or not the catalogue loads, so the service's source fields are set
// in both cases.
Audio::AudioService* BuildAudioService(Engine::Transform* parent) {
    using Engine::AudioSource;
    using Engine::GameObject;
    GameObject* object = GameObject::Create("Audio Service", parent);
    auto* service = object->AddComponent<Audio::AudioService>();
    // A failed load is logged and leaves _configs untouched; the build goes on.
    if (auto catalogue = Audio::AudioConfig::LoadCatalogue("AudioConfig"))
        service->_configs = std::move(catalogue.value());
    else
        Engine::Debug::LogError(catalogue.error());

    auto* theme =
        GameObject::Create("Main Theme", &object->transform())->AddComponent<AudioSource>();
    const std::string themeName =
        Audio::AudioExtensions::ToName(Audio::AudioName::MusicGameplayLoop);
    // The first entry with the theme's name wins and later duplicates are ignored. With no match
    // the source keeps no clip.
    for (const Audio::AudioConfig& config : service->_configs) {
        if (config.Name != themeName) continue;
        theme->clip = config.AudioClip;
        break;
    }
    theme->loop = true;
    theme->SetVolume(0.0f);
    service->_mainThemeAudioSource = theme;
    service->_uiAudioSource =
        GameObject::Create("UI Audio Source", &object->transform())->AddComponent<AudioSource>();
    service->_stoppableUIAudioSourcesContainer =
        &GameObject::Create("Stoppable UI Sounds", &object->transform())->transform();
    return service;
}

// Can be called before the audio service is known, because only the sound's name is stored.
void AddClickSound(Engine::Button& button, Audio::AudioName sound) {
    button.gameObject().AddComponent<Audio::GUIButtonAudioPlayer>()->audioName = sound;
}

// Without a GameServices instance the container is still added, but its audioService is left
// unset, so BuildServices has to run first.
void AddAudioServiceContainer(Engine::GameObject& root) {
    auto* container = root.AddComponent<Audio::AudioServiceContainer>();
    // A scene built again keeps the services of the first, so its buttons play on those.
    if (Services::GameServices* services = Services::GameServices::Instance())
        container->audioService = services->AudioService();
}

}  // namespace Content
