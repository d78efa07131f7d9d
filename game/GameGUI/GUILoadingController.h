#pragma once

#include <memory>

#include "engine/animation/IAnimationEventHandler.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Data {
class GameConfig;
}

namespace Engine {
class Animator;
class CanvasGroup;
class Slider;
class Text;
}  // namespace Engine

namespace GameGUI {

// The loading splash: loads "Main Scene" behind a progress bar, survives the scene change and
// stays over the inactive match until the match controller asks it to hide, which waits for
// the ad mediation SDK to be initialised. Its animator's "Hide" clip ends in the "OnHidden"
// event, which removes it.
class GUILoadingController : public Engine::Component, public Engine::IAnimationEventHandler {
public:
    static constexpr const char* MainSceneName = "Main Scene";
    static constexpr const char* HiddenEventName = "OnHidden";

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Slider> progressBar;
    Engine::Ref<Engine::Text> progressText;
    std::shared_ptr<const Data::GameConfig> config;
    Engine::Ref<Engine::Animator> animator;
    // Off when the match scene carries no ads service: nothing would initialise the SDK.
    bool waitForMediationSdk = true;
    // Real seconds HideSplash waits for the SDK before it hides the splash anyway, so that the
    // match is never left inactive behind it.
    float mediationSdkWaitLimit = 5.0f;

    static GUILoadingController* Instance() { return s_instance.Get(); }
    static int HideTrigger();

    void Awake() override;
    void Start() override;
    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

    // Completes right after the "Hide" trigger is set, not when the clip ends.
    Engine::Task<> HideSplash();
    void OnHidden();
    void UpdateProgress(float progress);

    float Progress() const { return _progress; }

private:
    Engine::Task<> LoadMainScene();
    float Share() const;
    static bool IsMediationSdkInitialized();

    Engine::CompletionSource<> _hideCompletion;
    float _progress = 0.0f;
    static inline Engine::Ref<GUILoadingController> s_instance;
};

}  // namespace GameGUI
