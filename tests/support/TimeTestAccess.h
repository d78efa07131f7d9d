#pragma once

#include "engine/core/Time.h"

namespace Engine {

// Drives the engine clock in tests the way the runtime does once per frame.
class TimeTestAccess {
public:
    static void Reset() { Time::Reset(); }

    // Starts a new frame that took `unscaledDt` seconds of real time.
    static void BeginFrame(float unscaledDt) {
        ++Time::s_frameCount;
        Time::s_unscaledDeltaTime = unscaledDt;
        Time::s_deltaTime = unscaledDt * Time::s_timeScale;
        Time::s_realtime += unscaledDt;
        Time::s_unscaledTime += unscaledDt;
        Time::s_time += Time::s_deltaTime;
    }
};

}  // namespace Engine
