/*
 * Keeps one registered GameServices across scene loads, set by whichever runs first, Awake or
 * Instance.
 */
#include "game/Services/GameServices.h"

#include "engine/core/GameObject.h"

namespace Services {

GameServices* GameServices::Instance() {
    if (GameServices* registered = s_instance.Get()) return registered;
    GameServices* found = Engine::FindObjectOfType<GameServices>(true);
    if (found) {
        s_instance = found;
        Engine::DontDestroyOnLoad(&found->gameObject());
    }
    return found;
}

void GameServices::Awake() {
    GameServices* registered = s_instance.Get();
    // Instance may have registered this object before its Awake ran, so finding itself here must
    // not destroy it.
    if (registered && registered != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
}

}  // namespace Services
