#pragma once

#include <coroutine>
#include <cstddef>

namespace Engine {

// Resumes suspended tasks on the main thread once per frame. Waits end in order of their due
// time, then of registration; a wait registered while RunDue runs is looked at in the next one.
class Scheduler {
public:
    // Once per frame, after Update: resumes every continuation whose wait is over.
    static void RunDue();
    // Shutdown: destroys every unfinished task frame without resuming it. Not from inside a task.
    static void Clear();

    // Continuations waiting for a time or a frame.
    static std::size_t PendingCount();
    // Task frames that have started and not yet finished (waiting for anything).
    static std::size_t LiveTaskCount();

    // Resume when Time::realtimeSinceStartup() reaches due.
    static void ResumeAtRealtime(double due, std::coroutine_handle<> handle);
    // Resume when the scaled game time Time::time() reaches due.
    static void ResumeAtGameTime(double due, std::coroutine_handle<> handle);
    // Resume in the first RunDue of a later frame.
    static void ResumeNextFrame(std::coroutine_handle<> handle);
};

}  // namespace Engine
