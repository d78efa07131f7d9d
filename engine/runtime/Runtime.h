#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"

namespace Engine {

// Runs frames. One frame, in this order:
//   1. input              (the platform's input source)
//   2. fixed steps        as many as the scaled time allows, none at time scale 0; each:
//                         pending Starts, FixedUpdate, physics step with its contact callbacks,
//                         fixed-step hooks
//   3. Update             (pending Starts first)
//   4. async              continuations whose wait is over
//   5. tweens
//   6. audio              the backend takes the listener's volume and pause (paused too while
//                         the application is)
//   7. LateUpdate         (pending Starts first)
//   8. animation          animators advance and dispatch their clip events
//   9. end of frame       scene loads, end-of-frame hooks
//  10. destruction        pending and due Destroy calls, then freeing
// Every callback runs inside a guard: an exception is logged and the frame goes on.
class Runtime {
public:
    // Without a clock the runtime uses a virtual one at 60 frames per second.
    explicit Runtime(std::unique_ptr<IClock> clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return s_current; }

    // Builds the first scene.
    void Start(const std::string& sceneName);
    void Frame();
    void RunFrames(int frames);
    // Runs frames until `seconds` of real (clock) time have passed or `until` returns true.
    void RunFor(double seconds, const std::function<bool()>& until = nullptr);

    void SetInputSource(std::function<void()> source) { _input = std::move(source); }
    void AddEndOfFrameHook(std::function<void()> hook);
    // Runs after every fixed step, its contact callbacks included.
    void AddFixedStepHook(std::function<void()> hook);

    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return _paused; }

    // The original engine caps one frame's scaled delta time at a third of a second.
    void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

    IClock& clock() { return *_clock; }

private:
    static inline Runtime* s_current = nullptr;

    std::unique_ptr<IClock> _clock;
    std::function<void()> _input;
    std::vector<std::function<void()>> _endOfFrame;
    std::vector<std::function<void()>> _fixedStep;
    double _startTime = 0.0;
    double _lastTime = 0.0;
    float _maximumDeltaTime = 1.0f / 3.0f;
    bool _paused = false;
};

}  // namespace Engine
