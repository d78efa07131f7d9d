/*
 * Runs on waking: searches the children, inactive ones too, and gives each button player found the
 * referenced service.
 */
#include "game/Audio/AudioServiceContainer.h"

#include "engine/core/GameObject.h"
#include "game/Audio/AudioService.h"
#include "game/Audio/GUIButtonAudioPlayer.h"

namespace Audio {

void AudioServiceContainer::Awake() {
    for (GUIButtonAudioPlayer* player :
         gameObject().GetComponentsInChildren<GUIButtonAudioPlayer>(true))
        player->Init(audioService.Get());
}

}  // namespace Audio
