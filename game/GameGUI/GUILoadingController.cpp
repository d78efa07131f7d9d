/*
 * Drives the loading splash from its first frame to its own destruction. Awake claims the single
 * s_instance slot, and Start begins the scene load, which feeds the progress bar. HideSplash is a
 * separate, later step: it waits for the mediation SDK up to a limit, then triggers the Hide clip.
 * The clip's event arrives in OnAnimationEvent and leads to OnHidden, which frees the slot and
 * destroys the object.
 */
#include "game/GameGUI/GUILoadingController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Data/GameConfig.h"
#include "sdk/Mediation/MediationSdk.h"

namespace GameGUI {

int GUILoadingController::HideTrigger() {
    static const int hash = Engine::Animator::StringToHash("Hide");
    return hash;
}

void GUILoadingController::Awake() {
    GUILoadingController* live = s_instance.Get();
    // The splash that already holds the slot wins; a newcomer destroys its own object and leaves
    // s_instance as it was.
    if (live && live != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
}

void GUILoadingController::Start() {
    // A second splash starts in the frame it destroyed itself in; only the live one loads.
    if (s_instance.Get() != this) return;
    LoadMainScene();
}

Engine::Task<> GUILoadingController::LoadMainScene() {
    Engine::Ref<GUILoadingController> self(this);
    const auto operation = Engine::SceneManager::LoadSceneAsync(MainSceneName);
    if (!operation) co_return;
    while (true) {
        // Loading fills only its share of the bar: with a share of 0.5, an operation at 0.5 gives
        // 0.25 and the label reads 25%.
        UpdateProgress(operation->progress() * Share());
        co_await Engine::NextFrame();
        if (!self) co_return;
        if (operation->isDone()) {
            UpdateProgress(Share());
            co_return;
        }
    }
}

float GUILoadingController::Share() const {
    // Built once, on the first call, and used only when no config is assigned.
    static const Data::GameConfig defaults;
    return config ? config->LoadingSceneProgressPercent() : defaults.LoadingSceneProgressPercent();
}

bool GUILoadingController::IsMediationSdkInitialized() {
    return Sdk::Mediation::MediationSdk::Instance().IsInitialized();
}

Engine::Task<> GUILoadingController::HideSplash() {
    Engine::Ref<GUILoadingController> self(this);
    if (waitForMediationSdk) {
        const double start = Engine::Time::realtimeSinceStartup();
        while (!IsMediationSdkInitialized()) {
            // Without this limit an SDK that never initialises would keep the loop running and the
            // splash up.
            if (Engine::Time::realtimeSinceStartup() - start >= mediationSdkWaitLimit) {
                Engine::Debug::LogWarning(fmt::format(
                    "GUILoadingController: the ad mediation SDK is not initialised after {} s of "
                    "real time; the splash hides anyway",
                    mediationSdkWaitLimit));
                break;
            }
            co_await Engine::NextFrame();
            if (!self) co_return;
        }
    }
    // Created before the branch because OnHidden completes it, and without an animator OnHidden
    // runs at once.
    _hideCompletion = Engine::CompletionSource<>();
    if (auto* clip = animator.Get()) {
        clip->SetTrigger(HideTrigger());
    } else {
        // Without the clip nothing would send OnHidden.
        OnHidden();
    }
}

void GUILoadingController::OnAnimationEvent(const Engine::AnimationEvent& animationEvent) {
    if (animationEvent.functionName == HiddenEventName) OnHidden();
}

void GUILoadingController::OnHidden() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0.0f;
    auto completion = _hideCompletion;
    completion.TrySetResult();
    // Frees the slot only if this splash holds it, so Instance() stops returning a splash that is
    // about to go.
    if (s_instance.Get() == this) s_instance.Reset();
    Engine::Debug::Log("GUILoadingController: the splash is hidden");
    Engine::Destroy(&gameObject());
}

// The bar gets the exact fraction, while the label drops decimals: 0.999 shows 99%, so 100%
// appears only at a full 1.0.
void GUILoadingController::UpdateProgress(float progress) {
    _progress = progress;
    if (auto* bar = progressBar.Get()) bar->SetValue(progress);
    if (auto* text = progressText.Get())
        text->text = fmt::format("{0}%", static_cast<int>(std::trunc(progress * 100.0f)));
}

}  // namespace GameGUI
