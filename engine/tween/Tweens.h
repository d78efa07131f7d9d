#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace Engine {

// The tween manager. Tweens start playing at once; the start value is read from the getter when
// a tween starts, after its delay. The runtime drives Update once per frame after the async
// continuations, in creation order.
class Tweens {
public:
    // Settings of newly created tweens (sequences always start Linear).
    static inline Ease defaultEase = Ease::OutQuad;
    static inline bool defaultAutoKill = true;
    static inline LoopType defaultLoopType = LoopType::Restart;

    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    Vector2 endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
                    Color endValue, float duration);
    // A rotation to Euler angles (degrees).
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion endValue, float duration);

    static Engine::Sequence Sequence();

    // Advances every playing tween: normal ones by scaledDt, independent ones by unscaledDt.
    static void Update(float scaledDt, float unscaledDt);
    // Shutdown: drops every tween without callbacks.
    static void Clear();

    // Root tweens with this target; returns how many were killed.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false);
    static int TotalPlayingTweens();
    // Live root tweens, playing or not.
    static int TotalActiveTweens();
};

}  // namespace Engine
