/*
 * Turns calls on a tween handle into reads and changes of the tween's data, which the manager
 * owns. Each call looks the slot and generation up again through Data or Settable, so once the
 * tween is dead it returns a neutral value or does nothing. Calls that move or end the tween go on
 * to the manager, while plain settings write the fields that its next step reads. Delay, loops and
 * relative are refused after startup.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/tween/TweenManager.h"

namespace Engine::Detail {

namespace {
TweenManager& Manager() {
    return TweenManager::Instance();
}
}  // namespace

TweenData* TweenHandle::Data() const {
    return Manager().Find(_index, _generation);
}

TweenData* TweenHandle::Settable() const {
    TweenData* t = Data();
    return t && !t->IsNested() ? t : nullptr;
}

bool TweenHandle::IsPlaying() const {
    TweenData* t = Data();
    if (!t) return false;
    // A nested tween plays while its root sequence does.
    while (t->IsNested()) t = &Manager().At(t->parent);
    return t->playing && !t->complete;
}

bool TweenHandle::IsComplete() const {
    TweenData* t = Data();
    return t && t->complete;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    TweenData* t = Data();
    if (!t) return 0.0f;
    if (!includeLoops) return t->position;
    // A finished tween stands at its full position with the last loop already counted, so that
    // loop is taken off: 3 loops of 2 s end as 2 * 2 + 2 = 6. Half a second into the second loop
    // gives 1 * 2 + 0.5 = 2.5.
    const int loopsDone = t->position >= t->duration ? t->completedLoops - 1 : t->completedLoops;
    return static_cast<float>(loopsDone) * t->duration + t->position;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenData* t = Data();
    if (!t) return 0.0f;
    return includeLoops ? t->FullDuration() : t->duration;
}

int TweenHandle::CompletedLoops() const {
    TweenData* t = Data();
    return t ? t->completedLoops : 0;
}

int TweenHandle::Loops() const {
    TweenData* t = Data();
    return t ? t->loops : 0;
}

const void* TweenHandle::target() const {
    TweenData* t = Data();
    return t ? t->target : nullptr;
}

void TweenHandle::Kill(bool complete) {
    if (TweenData* t = Settable()) Manager().Kill(*t, complete);
}

void TweenHandle::Complete() {
    if (TweenData* t = Settable()) Manager().Complete(*t);
}

void TweenHandle::Pause() {
    // The flag is enough: Update passes over the tween, and its position stays for a later Play.
    if (TweenData* t = Settable()) t->playing = false;
}

void TweenHandle::Play() {
    if (TweenData* t = Settable()) Manager().Play(*t);
}

void TweenHandle::Restart(bool includeDelay) {
    if (TweenData* t = Settable()) Manager().Restart(*t, includeDelay);
}

void TweenHandle::Goto(float to, bool andPlay) {
    if (TweenData* t = Settable()) Manager().Goto(*t, to, andPlay);
}

Task<> TweenHandle::AwaitCompletion() const {
    TweenData* t = Data();
    if (!t || t->complete) return Task<>();
    // Made on first demand and shared by later waiters until Resolve takes it away; a restarted
    // tween then gets a new one.
    if (!t->completion) t->completion.emplace();
    return t->completion->Task();
}

void TweenHandle::SetEaseImpl(Ease ease, float overshoot, float period) {
    if (TweenData* t = Settable()) {
        t->ease = ease;
        t->overshoot = overshoot;
        t->period = period;
        // EaseValue prefers a custom curve, so a named ease takes hold only once the curve is
        // dropped.
        t->customEase = nullptr;
    }
}

void TweenHandle::SetCustomEaseImpl(std::function<float(float)> ease) {
    if (TweenData* t = Settable()) t->customEase = std::move(ease);
}

// Timing settings only take before the tween starts.
void TweenHandle::SetDelayImpl(float delay) {
    TweenData* t = Settable();
    if (!t || t->startupDone) return;
    t->delay = delay > 0.0f ? delay : 0.0f;
    t->elapsedDelay = 0.0f;
    t->delayComplete = t->delay <= 0.0f;
}

void TweenHandle::SetLoopsImpl(int loops, LoopType loopType) {
    TweenData* t = Settable();
    if (!t || t->startupDone) return;
    // Any negative count is stored as -1 and 0 as 1; a stored 0 would make the tween complete
    // before a loop was played.
    t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    t->loopType = loopType;
}

void TweenHandle::SetUpdateImpl(bool isIndependentUpdate) {
    if (TweenData* t = Settable()) t->independentUpdate = isIndependentUpdate;
}

void TweenHandle::SetTargetImpl(const void* target) {
    if (TweenData* t = Data()) t->target = target;
}

void TweenHandle::SetRelativeImpl(bool relative) {
    TweenData* t = Settable();
    // Handed to the plugin once, at startup, so a later change would have no effect.
    if (t && !t->startupDone) t->relative = relative;
}

void TweenHandle::SetAutoKillImpl(bool autoKill) {
    if (TweenData* t = Settable()) t->autoKill = autoKill;
}

void TweenHandle::SetLinkImpl(Object& object) {
    if (TweenData* t = Data()) {
        t->link = Ref<Object>(&object);
        // Tells a tween that never had a link from one whose object is gone; LinkAlive kills only
        // the latter.
        t->hasLink = true;
    }
}

// Callbacks may be set on nested tweens too: the sequence fires them as it plays them.
void TweenHandle::SetCallbackImpl(Callback which, std::function<void()> callback) {
    TweenData* t = Data();
    if (!t) return;
    switch (which) {
        case Callback::Start:
            t->onStart = std::move(callback);
            break;
        case Callback::Update:
            t->onUpdate = std::move(callback);
            break;
        case Callback::StepComplete:
            t->onStepComplete = std::move(callback);
            break;
        case Callback::Complete:
            t->onComplete = std::move(callback);
            break;
        case Callback::Kill:
            t->onKill = std::move(callback);
            break;
    }
}

}  // namespace Engine::Detail
