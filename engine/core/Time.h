#pragma once

namespace Engine {

// Frame time as the game reads it. Only the runtime advances it.
class Time {
public:
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }

    static float deltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_fixedDeltaTime = dt; }

    // Scaled game time since start (in a fixed step: the time of that step).
    static double time() { return s_inFixedStep ? s_fixedTime : s_time; }
    static double fixedTime() { return s_fixedTime; }
    static double unscaledTime() { return s_unscaledTime; }
    // Real time since start; follows the injected clock (virtual in the sim and tests).
    static double realtimeSinceStartup() { return s_realtime; }
    static int frameCount() { return s_frameCount; }
    static bool inFixedTimeStep() { return s_inFixedStep; }

private:
    friend class Runtime;
    friend class TimeTestAccess;

    static void Reset() {
        s_timeScale = 1.0f;
        s_deltaTime = s_unscaledDeltaTime = 0.0f;
        s_fixedDeltaTime = 0.02f;
        s_time = s_fixedTime = s_unscaledTime = s_realtime = 0.0;
        s_frameCount = 0;
        s_inFixedStep = false;
    }

    static inline float s_timeScale = 1.0f;
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline double s_time = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_realtime = 0.0;
    static inline int s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

}  // namespace Engine
