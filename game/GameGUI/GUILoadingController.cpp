#include "game/GameGUI/GUILoadingController.h"

#include "engine/core/GameObject.h"

namespace GameGUI {

void GUILoadingController::Awake() {
    GUILoadingController* live = s_instance.Get();
    if (live && live != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
}

Engine::Task<> GUILoadingController::HideSplash() {
    _hideCompletion = Engine::CompletionSource<>();
    co_return;
}

void GUILoadingController::OnHidden() {
    auto completion = _hideCompletion;
    completion.TrySetResult();
    if (s_instance.Get() == this) s_instance.Reset();
    Engine::Destroy(&gameObject());
}

void GUILoadingController::UpdateProgress(float progress) {
    _progress = progress;
}

}  // namespace GameGUI
