/*
 * Creates tweens and sequences and runs operations over the root tweens, on top of the one
 * TweenManager instance. Each To overload wraps its getter and setter in the plugin for the value
 * type, has NewTweener put it into a fresh slot with the current defaults, and returns a handle
 * made of index and generation. The kill functions work in two passes, collecting the matching
 * tweens and then killing them, because callbacks may change the set of tweens meanwhile.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPlugins.h"

namespace Engine {

namespace {

Detail::TweenManager& Manager() {
    return Detail::TweenManager::Instance();
}

// Copies the defaults at creation, so changing them later affects new tweens and leaves existing
// ones alone.
Detail::TweenData& NewTweener(std::unique_ptr<Detail::TweenPlugin> plugin, float duration) {
    Detail::TweenData& t = Manager().Create(Detail::TweenKind::Tweener);
    t.plugin = std::move(plugin);
    // Negative durations become 0, and so does NaN, because it fails the comparison.
    t.duration = duration > 0.0f ? duration : 0.0f;
    t.ease = Tweens::defaultEase;
    t.autoKill = Tweens::defaultAutoKill;
    t.loopType = Tweens::defaultLoopType;
    return t;
}

template <class T>
Tween MakeLerp(std::function<T()> getter, std::function<void(T)> setter, T endValue,
               float duration) {
    return Detail::TweenHandleAccess::Make(NewTweener(
        std::make_unique<Detail::LerpPlugin<T>>(std::move(getter), std::move(setter), endValue),
        duration));
}

// Root tweens matching a target, collected first: killing may run callbacks that add tweens.
std::vector<Detail::TweenData*> WithTarget(const void* target) {
    // The pointers stay good while callbacks add tweens, since the manager holds each TweenData in
    // its own allocation and growing the slot list does not move it. A null target matches the
    // root tweens that have none set.
    std::vector<Detail::TweenData*> found;
    Manager().ForEachRoot([&](Detail::TweenData& t) {
        if (t.target == target) found.push_back(&t);
    });
    return found;
}

int KillEach(const std::vector<Detail::TweenData*>& tweens, bool complete) {
    // Holds back the freeing of killed tweens until the loop is over; otherwise a callback that
    // kills a later entry could leave its pointer dangling.
    Detail::TweenManager::Busy busy(Manager());
    int killed = 0;
    for (Detail::TweenData* t : tweens) {
        // A callback of an earlier kill may have killed this one already. It is then not counted:
        // if the first of three takes the third with it, the result is 2.
        if (t->killed) continue;
        Manager().Kill(*t, complete);
        ++killed;
    }
    return killed;
}

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    return MakeLerp<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                 Vector2 endValue, float duration) {
    return MakeLerp<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                 Vector3 endValue, float duration) {
    return MakeLerp<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration) {
    return MakeLerp<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                 float duration) {
    // Integers need their own plugin, as LerpPlugin would have to interpolate in T and lose the
    // fractions.
    return Detail::TweenHandleAccess::Make(NewTweener(
        std::make_unique<Detail::IntPlugin>(std::move(getter), std::move(setter), endValue),
        duration));
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                 Vector3 endEuler, float duration, RotateMode mode) {
    return Detail::TweenHandleAccess::Make(
        NewTweener(std::make_unique<Detail::EulerRotationPlugin>(std::move(getter),
                                                                 std::move(setter), endEuler, mode),
                   duration));
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                 Quaternion endValue, float duration) {
    return Detail::TweenHandleAccess::Make(NewTweener(
        std::make_unique<Detail::QuaternionPlugin>(std::move(getter), std::move(setter), endValue),
        duration));
}

Engine::Sequence Tweens::Sequence() {
    Detail::TweenData& s = Manager().Create(Detail::TweenKind::Sequence);
    // Linear regardless of defaultEase, so that the sequence's own time is not bent on top of the
    // eases of the tweens inside it. It gets no plugin, as it plays its items instead of a value.
    s.ease = Ease::Linear;
    s.autoKill = defaultAutoKill;
    s.loopType = defaultLoopType;
    return Detail::TweenHandleAccess::MakeSequence(s);
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    Manager().Update(scaledDt, unscaledDt);
}

void Tweens::Clear() {
    Manager().Clear();
}

int Tweens::Kill(const void* target, bool complete) {
    return KillEach(WithTarget(target), complete);
}

int Tweens::KillAll(bool complete) {
    // A snapshot: tweens that callbacks create during the kills are not in it, so they survive and
    // are not counted.
    std::vector<Detail::TweenData*> all;
    Manager().ForEachRoot([&](Detail::TweenData& t) { all.push_back(&t); });
    return KillEach(all, complete);
}

bool Tweens::IsTweening(const void* target, bool alsoCheckIfIsPlaying) {
    bool found = false;
    Manager().ForEachRoot([&](Detail::TweenData& t) {
        // A paused tween counts unless alsoCheckIfIsPlaying is set. One that is complete but still
        // alive, as with autoKill off, does not count either way.
        if (t.target == target && !t.complete && (!alsoCheckIfIsPlaying || t.playing)) found = true;
    });
    return found;
}

int Tweens::TotalPlayingTweens() {
    int count = 0;
    // The condition adds 1 or 0. A tween waiting out its delay counts as long as its playing flag
    // is set.
    Manager().ForEachRoot([&](Detail::TweenData& t) { count += t.playing && !t.complete; });
    return count;
}

int Tweens::TotalActiveTweens() {
    int count = 0;
    // ForEachRoot already leaves out killed and nested tweens, so a sequence counts as one however
    // many it holds.
    Manager().ForEachRoot([&](Detail::TweenData&) { ++count; });
    return count;
}

}  // namespace Engine
