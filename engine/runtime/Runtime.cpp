/*
 * Drives the engine one frame at a time from a clock. Frame() first updates the shared Time
 * values, because the later stages read them, then runs the stages in a fixed order. Construction
 * resets Time and makes this the current runtime; destruction clears the shared systems again.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiAnimatedProperties.h"

namespace Engine {

namespace {
// A hook of the platform or a system: guarded like component callbacks.
void Guarded(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Exception in {}: {}", what, e.what()));
    }
}
}  // namespace

Runtime::Runtime(std::unique_ptr<IClock> clock)
    : _clock(clock ? std::move(clock) : std::make_unique<VirtualClock>()) {
    if (s_current) Debug::LogError("A second Runtime was created; the first one is replaced");
    s_current = this;
    RegisterInterfaceProperties();
    Time::Reset();
    _startTime = _lastTime = _clock->Now();
}

Runtime::~Runtime() {
    // Scenes go first, so whatever their teardown adds to the systems below is cleared with the
    // rest.
    SceneManager::UnloadAll();
    Scheduler::Clear();
    Tweens::Clear();
    Physics::ResetWorld();
    Time::Reset();
    // A newer Runtime may have taken over s_current and must keep it.
    if (s_current == this) s_current = nullptr;
}

void Runtime::Start(const std::string& sceneName) {
    SceneManager::LoadSceneImmediate(sceneName);
    // Building the scene is not part of the first frame.
    _lastTime = _clock->Now();
}

void Runtime::AddEndOfFrameHook(std::function<void()> hook) {
    _endOfFrame.push_back(std::move(hook));
}

void Runtime::AddFixedStepHook(std::function<void()> hook) {
    _fixedStep.push_back(std::move(hook));
}

void Runtime::SetApplicationPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    ObjectRegistry::Instance().SendApplicationPause(paused);
}

void Runtime::Frame() {
    auto& registry = ObjectRegistry::Instance();

    _clock->BeginFrame();
    double now = _clock->Now();
    // A clock that steps back counts as no time passed.
    double unscaled = std::max(0.0, now - _lastTime);
    _lastTime = now;

    Time::s_frameCount += 1;
    Time::s_unscaledDeltaTime = static_cast<float>(unscaled);
    Time::s_unscaledTime += unscaled;
    Time::s_realtime = now - _startTime;
    // The cap comes before the scale: a 1 s hitch at scale 2 gives about 0.667 s, while the
    // unscaled time keeps the full second.
    Time::s_deltaTime =
        std::min(static_cast<float>(unscaled), _maximumDeltaTime) * Time::s_timeScale;
    Time::s_time += Time::s_deltaTime;

    // 1. input
    Guarded(_input, "input");

    // 2. fixed steps
    const double fixedDt = Time::s_fixedDeltaTime;
    // A step of zero or less would never let the loop below end.
    if (fixedDt > 0.0) {
        // Catches up in whole steps and leaves the remainder for later frames. From zero with 0.02
        // s steps, a frame of 1/60 s runs none and the next runs one. The tolerance keeps rounding
        // from delaying a step that is just due.
        while (Time::s_fixedTime + fixedDt <= Time::s_time + 1e-9) {
            Time::s_fixedTime += fixedDt;
            Time::s_inFixedStep = true;
            registry.RunFixedUpdate();
            Physics::Simulate(Time::s_fixedDeltaTime);
            Time::s_inFixedStep = false;
            for (auto& hook : _fixedStep) Guarded(hook, "fixed step");
        }
    }

    // 3. Update
    registry.RunUpdate();
    // 4. async continuations
    Scheduler::RunDue();
    // 5. tweens
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    // 6. audio
    AudioSystem::Update(_paused);
    // 7. LateUpdate
    registry.RunLateUpdate();
    // 8. animation
    Animation::Step();
    // 9. end of frame
    SceneManager::ProcessPendingLoads();
    // A hook must not add another end-of-frame hook, since growing the vector invalidates this
    // loop.
    for (auto& hook : _endOfFrame) Guarded(hook, "end of frame");
    // 10. destruction
    registry.ProcessDestroys();
    registry.Sweep();
}

void Runtime::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void Runtime::RunFor(double seconds, const std::function<bool()>& until) {
    double end = Time::realtimeSinceStartup() + seconds;
    // The tolerance avoids an extra frame from rounding. Only Frame() moves this time on, so the
    // clock must advance or `until` must end the loop.
    while (Time::realtimeSinceStartup() < end - 1e-9) {
        Frame();
        if (until && until()) return;
    }
}

}  // namespace Engine
