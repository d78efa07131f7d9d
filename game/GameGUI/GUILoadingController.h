#pragma once

#include <memory>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Data {
class GameConfig;
}

namespace GameGUI {

// The loading splash. Only a loading scene creates one. It neither loads nor animates yet:
// HideSplash completes at once and OnHidden removes it.
class GUILoadingController : public Engine::Component {
public:
    std::shared_ptr<const Data::GameConfig> config;

    static GUILoadingController* Instance() { return s_instance.Get(); }

    void Awake() override;

    Engine::Task<> HideSplash();
    void OnHidden();
    void UpdateProgress(float progress);

    float Progress() const { return _progress; }

private:
    Engine::CompletionSource<> _hideCompletion;
    float _progress = 0.0f;
    static inline Engine::Ref<GUILoadingController> s_instance;
};

}  // namespace GameGUI
