#pragma once

#include <cstdint>
#include <functional>

#include "engine/async/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace Engine {

class Object;
class Tween;
class Sequence;

namespace Detail {
struct TweenData;
struct TweenHandleAccess;

// A handle into the tween manager: a slot and the generation it was issued for. Once the tween
// is killed every call through the handle is a harmless no-op.
class TweenHandle {
public:
    bool IsActive() const { return Data() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played (after the delay); with loops, those of the loops done too.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinite loops: infinity).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    const void* target() const;

    // complete = true first jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart(bool includeDelay = true);
    // Jumps to `to` seconds (loops included, delay skipped) without firing step callbacks.
    void Goto(float to, bool andPlay = false);

    // Ends when the tween completes or is killed.
    Task<> AwaitCompletion() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a._index == b._index && a._generation == b._generation;
    }

protected:
    TweenHandle() = default;
    TweenHandle(std::uint32_t index, std::uint32_t generation)
        : _index(index), _generation(generation) {}

    TweenData* Data() const;
    // Settings apply to root tweens that have not been nested into a sequence.
    TweenData* Settable() const;
    void SetEaseImpl(Ease ease, float overshoot, float period);
    void SetCustomEaseImpl(std::function<float(float)> ease);
    void SetDelayImpl(float delay);
    void SetLoopsImpl(int loops, LoopType loopType);
    void SetUpdateImpl(bool isIndependentUpdate);
    void SetTargetImpl(const void* target);
    void SetRelativeImpl(bool relative);
    void SetAutoKillImpl(bool autoKill);
    void SetLinkImpl(Object& object);
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void SetCallbackImpl(Callback which, std::function<void()> callback);

    friend class Engine::Sequence;

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// The chainable settings, returning the handle's own type (Tween or Sequence).
template <class Self>
class TweenSettings : public TweenHandle {
public:
    Self& SetEase(Ease ease) {
        return SetEase(ease, Eases::kDefaultOvershoot, Eases::kDefaultPeriod);
    }
    Self& SetEase(Ease ease, float overshoot) {
        return SetEase(ease, overshoot, Eases::kDefaultPeriod);
    }
    Self& SetEase(Ease ease, float amplitude, float period) {
        SetEaseImpl(ease, amplitude, period);
        return Me();
    }
    // A curve from normalised time to normalised progress.
    Self& SetEase(std::function<float(float)> curve) {
        SetCustomEaseImpl(std::move(curve));
        return Me();
    }
    Self& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return Me();
    }
    // loops = -1: forever.
    Self& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        SetLoopsImpl(loops, loopType);
        return Me();
    }
    // true: driven by unscaled time, moving even at time scale 0.
    Self& SetUpdate(bool isIndependentUpdate) {
        SetUpdateImpl(isIndependentUpdate);
        return Me();
    }
    Self& SetTarget(const void* target) {
        SetTargetImpl(target);
        return Me();
    }
    Self& SetRelative(bool relative = true) {
        SetRelativeImpl(relative);
        return Me();
    }
    Self& SetAutoKill(bool autoKill = true) {
        SetAutoKillImpl(autoKill);
        return Me();
    }
    // Kills the tween quietly once `object` is destroyed.
    Self& SetLink(Object& object) {
        SetLinkImpl(object);
        return Me();
    }

    Self& OnStart(std::function<void()> fn) { return On(Callback::Start, std::move(fn)); }
    Self& OnUpdate(std::function<void()> fn) { return On(Callback::Update, std::move(fn)); }
    Self& OnStepComplete(std::function<void()> fn) {
        return On(Callback::StepComplete, std::move(fn));
    }
    Self& OnComplete(std::function<void()> fn) { return On(Callback::Complete, std::move(fn)); }
    Self& OnKill(std::function<void()> fn) { return On(Callback::Kill, std::move(fn)); }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& On(Callback which, std::function<void()> fn) {
        SetCallbackImpl(which, std::move(fn));
        return Me();
    }
};

}  // namespace Detail

// A tween of a value through a getter and a setter, or any tween (a Sequence converts to it).
class Tween : public Detail::TweenSettings<Tween> {
public:
    Tween() = default;

private:
    friend class Sequence;
    friend struct Detail::TweenHandleAccess;
    using TweenSettings::TweenSettings;
};

}  // namespace Engine
