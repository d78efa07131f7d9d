#pragma once

#include <coroutine>

#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"

namespace Engine {

// Waits in real time (Time::realtimeSinceStartup): the time scale does not matter. Even a wait
// of zero resumes in the scheduler's next RunDue, never at once.
struct DelayAwaiter {
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Scheduler::ResumeAtRealtime(Time::realtimeSinceStartup() + seconds, handle);
    }
    void await_resume() const noexcept {}
};

// Waits in scaled game time, so it does not end while the time scale is 0.
struct WaitForSecondsAwaiter {
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Scheduler::ResumeAtGameTime(Time::time() + seconds, handle);
    }
    void await_resume() const noexcept {}
};

// Resumes in the RunDue of the next frame.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { Scheduler::ResumeNextFrame(handle); }
    void await_resume() const noexcept {}
};

// Whole milliseconds by truncation, computed in single precision as tuning values are: what a
// time given in seconds waits as a Delay.
inline int ToMilliseconds(float seconds) {
    return static_cast<int>(seconds * 1000.0f);
}
inline DelayAwaiter Delay(int milliseconds) {
    return {milliseconds > 0 ? milliseconds / 1000.0 : 0.0};
}
inline DelayAwaiter DelaySeconds(float seconds) {
    return {seconds > 0.0f ? static_cast<double>(seconds) : 0.0};
}
inline WaitForSecondsAwaiter WaitForSeconds(float seconds) {
    return {seconds > 0.0f ? static_cast<double>(seconds) : 0.0};
}
inline NextFrameAwaiter NextFrame() {
    return {};
}

}  // namespace Engine
