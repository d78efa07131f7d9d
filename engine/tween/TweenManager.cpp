/*
 * Update steps the playing root tweens in creation order: Advance spends the delay, GotoElapsed
 * turns seconds into a loop count and a position, and DoGoto stores them, applies the value and
 * fires callbacks. A sequence sends its nested tweens down the same GotoElapsed path. Callbacks
 * may kill or create tweens midway, so killing only marks a slot, and the Busy guards put off
 * Flush until the outermost operation ends. References to tween data hold until then, but the
 * killed flag must be tested again after a call that may run callbacks.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Debug.h"

namespace Engine::Detail {

float EaseValue(const TweenData& t, float position) {
    if (t.duration <= 0.0f) return 1.0f;
    if (t.customEase) return t.customEase(position / t.duration);
    return Eases::Evaluate(t.ease, position, t.duration, t.overshoot, t.period);
}

namespace {

// Yoyo loops play every other loop backwards; the end of a loop counts as part of it.
bool IsInverse(const TweenData& t, float position, int completedLoops) {
    if (t.loopType != LoopType::Yoyo) return false;
    // In a yoyo of 1 s loops, position 0.5 with 1 loop done is halfway back: odd, so inverse. The
    // end of the second loop is position 1 with 2 done, still the backward loop, hence the flipped
    // test.
    return position < t.duration ? completedLoops % 2 != 0 : completedLoops % 2 == 0;
}

// Where the playhead of a sequence stands for a position within a loop (ease applied).
float Playhead(const TweenData& s, float position, bool inverse) {
    float eased = position;
    if (s.duration > 0.0f && (s.customEase || s.ease != Ease::Linear))
        eased = s.duration * EaseValue(s, position);
    return inverse ? s.duration - eased : eased;
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::Busy::~Busy() {
    // The last guard to go does the flush, so inner operations never reset slots that outer ones
    // still refer to.
    if (--_manager._busy == 0 && !_manager._dead.empty()) _manager.Flush();
}

TweenData& TweenManager::Create(TweenKind kind) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        // Each slot is allocated on its own, so references to other tweens survive the vector's
        // growth.
        _slots.push_back(std::make_unique<TweenData>());
        _slots.back()->index = index;
    }
    TweenData& t = *_slots[index];
    t.kind = kind;
    _order.push_back(index);
    return t;
}

TweenData* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= _slots.size()) return nullptr;
    TweenData* t = _slots[index].get();
    return t->generation == generation && !t->killed ? t : nullptr;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    Busy busy(*this);
    // Tweens created from here on start moving in the next update.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenData& t = *_slots[_order[i]];
        if (t.killed || t.IsNested() || !t.playing) continue;
        const float dt = t.independentUpdate ? unscaledDt : scaledDt;
        if (dt <= 0.0f) continue;
        if (!LinkAlive(t)) continue;
        Advance(t, dt);
    }
}

void TweenManager::Advance(TweenData& t, float dt) {
    if (!t.delayComplete) {
        t.elapsedDelay += dt;
        if (t.elapsedDelay < t.delay) return;
        // The rest of the step goes to the tween: a 1 s delay at 0.9 with a step of 0.3 leaves
        // 0.2.
        dt = t.elapsedDelay - t.delay;
        t.elapsedDelay = t.delay;
        t.delayComplete = true;
    }
    const float elapsed = t.complete
                              ? t.FullDuration()
                              : static_cast<float>(t.completedLoops) * t.duration + t.position;
    GotoElapsed(t, elapsed + dt, UpdateMode::Update);
    AfterGoto(t);
}

void TweenManager::AfterGoto(TweenData& t) {
    if (t.killed || !t.complete) return;
    if (t.autoKill) {
        Kill(t, false);
    } else {
        t.playing = false;
    }
}

void TweenManager::GotoElapsed(TweenData& t, float elapsed, UpdateMode mode) {
    int toLoops;
    float toPosition;
    if (t.duration <= 0.0f) {
        // Without a length there is nothing to divide by: finite loops are all done at once,
        // endless ones one per call.
        toLoops = t.loops < 0 ? t.completedLoops + 1 : t.loops;
        toPosition = 0.0f;
    } else {
        if (elapsed < 0.0f) elapsed = 0.0f;
        toLoops = static_cast<int>(std::floor(elapsed / t.duration));
        toPosition = elapsed - static_cast<float>(toLoops) * t.duration;
        if (toPosition >= t.duration) {
            ++toLoops;
            toPosition = 0.0f;
        } else if (toPosition < 0.0f) {
            toPosition = 0.0f;
        }
        // Only the end of the last loop keeps a position equal to the duration; an inner boundary
        // is the start of the next loop. With 3 loops of 2 s, 4 s gives 2 loops at 0, and 7 s
        // gives 3 loops at 2.
        if (t.loops >= 0 && toLoops >= t.loops) {
            toLoops = t.loops;
            toPosition = t.duration;
        }
    }
    DoGoto(t, toPosition, toLoops, mode);
}

void TweenManager::DoGoto(TweenData& t, float toPosition, int toLoops, UpdateMode mode) {
    if (!t.startupDone) {
        Startup(t);
        if (t.killed) return;
    }
    // A jump neither fires onStart nor uses it up, and a restart does not bring it back.
    if (!t.playedOnce && mode == UpdateMode::Update) {
        t.playedOnce = true;
        Fire(t.onStart);
        if (t.killed) return;
    }
    const float prevPosition = t.position;
    const int prevLoops = t.completedLoops;
    const bool wasComplete = t.complete;
    // Stored before the value is applied, so setters and callbacks that ask the handle see the new
    // state.
    t.position = toPosition;
    t.completedLoops = toLoops;
    t.complete = t.loops >= 0 && toLoops >= t.loops;
    const int newSteps = toLoops > prevLoops ? toLoops - prevLoops : 0;
    const bool inverse = IsInverse(t, toPosition, toLoops);

    if (t.kind == TweenKind::Tweener) {
        ApplyTweener(t, inverse);
    } else {
        ApplySequence(t, prevPosition, prevLoops, newSteps, inverse, mode);
    }
    if (t.killed) return;
    Fire(t.onUpdate);
    if (t.killed) return;
    if (mode == UpdateMode::Update) {
        for (int i = 0; i < newSteps; ++i) {
            Fire(t.onStepComplete);
            if (t.killed) return;
        }
    }
    if (t.complete && !wasComplete) {
        Fire(t.onComplete);
        if (!t.killed) Resolve(t);
    }
}

void TweenManager::Startup(TweenData& t) {
    t.startupDone = true;
    if (t.kind == TweenKind::Sequence) {
        // Most timelines are built in order; a sorted one is left as it is, without the sort's
        // buffer.
        const auto earlier = [](const SequenceItem& a, const SequenceItem& b) {
            return a.start < b.start;
        };
        // RunCycle relies on this order to stop early. Items sharing a start keep the order they
        // were added in, which a plain sort would not promise.
        if (!std::is_sorted(t.items.begin(), t.items.end(), earlier))
            std::stable_sort(t.items.begin(), t.items.end(), earlier);
        return;
    }
    if (!LinkAlive(t)) return;
    try {
        t.plugin->Startup(t.relative);
    } catch (...) {
        Fail(t, std::current_exception());
    }
}

void TweenManager::ApplyTweener(TweenData& t, bool inverse) {
    if (!LinkAlive(t)) return;
    // A backward loop mirrors time before the ease, so it retraces the forward curve: 0.5 into a 2
    // s loop it evaluates 1.5.
    const float position = inverse ? t.duration - t.position : t.position;
    int offset = 0;
    // A finished tween still shows the end of its last loop, so after 3 loops the offset is 2; 3
    // would throw it one increment too far.
    if (t.loopType == LoopType::Incremental)
        offset = t.complete ? t.completedLoops - 1 : t.completedLoops;
    try {
        t.plugin->Apply(EaseValue(t, position), offset);
    } catch (...) {
        Fail(t, std::current_exception());
    }
}

void TweenManager::Fail(TweenData& t, const std::exception_ptr& error) {
    // A getter or setter that reaches a destroyed object ends its tween without a word.
    try {
        std::rethrow_exception(error);
    } catch (const MissingReferenceException&) {
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a tween's getter or setter: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a tween's getter or setter");
    }
    Kill(Root(t), false);
}

// Stepping goes loop by loop, so that callbacks on the way still fire. With linear 2 s loops, a 1
// s step from 1.5 runs 1.5 to 2, rewinds and runs 0 to 0.5; a yoyo runs 1.5 to 2, then 2 to 1.5.
void TweenManager::ApplySequence(TweenData& s, float prevPosition, int prevLoops, int newSteps,
                                 bool inverse, UpdateMode mode) {
    bool prevInverse = IsInverse(s, prevPosition, prevLoops);
    float head = Playhead(s, prevPosition, prevInverse);
    // The first step into a loop also takes what sits exactly at its start.
    bool includeFrom = prevPosition <= 0.0f;
    if (newSteps > 0) {
        if (mode == UpdateMode::Update) {
            for (int step = 0; step < newSteps; ++step) {
                const float end = prevInverse ? 0.0f : s.duration;
                RunCycle(s, head, end, includeFrom, mode);
                if (s.killed) return;
                // A finished sequence must rest at its end, not be rewound for another loop.
                if (s.complete && step == newSteps - 1) return;
                if (s.loopType == LoopType::Yoyo) {
                    prevInverse = !prevInverse;
                    head = end;
                } else {
                    Rewind(s);
                    if (s.killed) return;
                    head = 0.0f;
                }
                includeFrom = true;
            }
            // Exactly at the start of a new loop: its first step takes what sits there.
            if (s.position <= 0.0f) return;
        } else if (s.loopType != LoopType::Yoyo) {
            // A jump rewinds once, however many loops it passes; a yoyo jump goes straight from
            // the old playhead to the new.
            Rewind(s);
            if (s.killed) return;
            head = 0.0f;
            includeFrom = true;
        }
    }
    RunCycle(s, head, Playhead(s, s.position, inverse), includeFrom, mode);
}

// Plays the items between two playheads. The starting point counts only with includeFrom, the end
// point either way, so steps 0 to 1 and 1 to 2 fire a callback at 1 once, in the first.
void TweenManager::RunCycle(TweenData& s, float from, float to, bool includeFrom, UpdateMode mode) {
    const bool fire = mode == UpdateMode::Update;
    const std::size_t count = s.items.size();
    if (to >= from) {
        for (std::size_t i = 0; i < count && !s.killed; ++i) {
            SequenceItem& item = s.items[i];
            // Items stand in order of their start since the startup: the rest start later.
            if (item.start > to) break;
            if (item.tween == kNoTween) {
                const bool passed = item.start > from || (includeFrom && item.start == from);
                if (fire && passed) Fire(item.callback);
                continue;
            }
            // Already at its own end: left alone, so that it does not write its value over that of
            // a later tween.
            if (item.end < from || (item.end == from && !includeFrom)) continue;
            // The clamp brings an overrun item to its exact end: for one placed from 1 to 3, a
            // playhead at 5 gives 2, not 4.
            GotoElapsed(At(item.tween), std::clamp(to - item.start, 0.0f, item.end - item.start),
                        mode);
        }
    } else {
        // Last to first, so where items drive the same value the earliest has the final word.
        for (std::size_t i = count; i-- > 0 && !s.killed;) {
            SequenceItem& item = s.items[i];
            if (item.end < to) continue;
            if (item.tween == kNoTween) {
                const bool passed = item.start < from || (includeFrom && item.start == from);
                if (fire && passed) Fire(item.callback);
                continue;
            }
            if (item.start > from || (item.start == from && !includeFrom)) continue;
            TweenData& nested = At(item.tween);
            // Not played yet, so there is nothing to take back; going on would start it up.
            if (!nested.startupDone) continue;
            GotoElapsed(nested, std::clamp(to - item.start, 0.0f, item.end - item.start), mode);
        }
    }
}

void TweenManager::Rewind(TweenData& s) {
    for (std::size_t i = s.items.size(); i-- > 0 && !s.killed;) {
        const SequenceItem& item = s.items[i];
        if (item.tween == kNoTween) continue;
        TweenData& nested = At(item.tween);
        if (nested.startupDone) GotoElapsed(nested, 0.0f, UpdateMode::Goto);
    }
}

bool TweenManager::LinkAlive(TweenData& t) {
    if (!t.hasLink || t.link) return true;
    // The linked object is gone: the whole tween (its root sequence) stops without a word.
    Kill(Root(t), false);
    return false;
}

TweenData& TweenManager::Root(TweenData& t) {
    TweenData* root = &t;
    while (root->IsNested()) root = _slots[root->parent].get();
    return *root;
}

void TweenManager::Kill(TweenData& t, bool complete) {
    if (t.killed) return;
    Busy busy(*this);
    if (complete && t.loops >= 0 && !t.complete) {
        Complete(t);
        if (t.killed) return;
    }
    // Marked before onKill, so a callback that kills the tween again returns at the top and the
    // handle already reads as dead.
    t.killed = true;
    t.playing = false;
    _dead.push_back(t.index);
    Fire(t.onKill);
    for (const SequenceItem& item : t.items)
        if (item.tween != kNoTween) Kill(At(item.tween), false);
    Resolve(t);
}

void TweenManager::Complete(TweenData& t) {
    if (t.killed || t.complete || t.loops < 0) return;
    Busy busy(*this);
    t.delayComplete = true;
    t.elapsedDelay = t.delay;
    GotoElapsed(t, t.FullDuration(), UpdateMode::Goto);
    AfterGoto(t);
}

void TweenManager::Goto(TweenData& t, float to, bool andPlay) {
    if (t.killed) return;
    Busy busy(*this);
    t.delayComplete = true;
    t.elapsedDelay = t.delay;
    if (t.loops >= 0) to = std::min(to, t.FullDuration());
    GotoElapsed(t, to, UpdateMode::Goto);
    if (t.killed) return;
    t.playing = andPlay && !t.complete;
    AfterGoto(t);
}

void TweenManager::Restart(TweenData& t, bool includeDelay) {
    if (t.killed) return;
    Busy busy(*this);
    if (includeDelay) {
        t.elapsedDelay = 0.0f;
        t.delayComplete = t.delay <= 0.0f;
    }
    // Straight to DoGoto, since GotoElapsed would count a tween without length as having done all
    // its loops.
    DoGoto(t, 0.0f, 0, UpdateMode::Goto);
    if (t.killed) return;
    t.playing = true;
}

void TweenManager::Play(TweenData& t) {
    if (!t.killed && !t.complete) t.playing = true;
}

void TweenManager::Resolve(TweenData& t) {
    if (!t.completion) return;
    // Moved out first: the awaiting task resumes right here and may touch this tween.
    CompletionSource<> completion = std::move(*t.completion);
    // A moved-from optional still holds a value; the reset lets AwaitCompletion make a new source
    // and a second Resolve return early.
    t.completion.reset();
    completion.TrySetResult();
}

void TweenManager::Call(std::function<void()>& callback) {
    // Called from a local so that the callback may replace itself (or its tween's).
    std::function<void()> fn = std::move(callback);
    // A moved-from function is in an unspecified state; once cleared, it shows at the end whether
    // the callback set a new one, which is then kept.
    callback = nullptr;
    // A failing callback is logged and the tweens go on, as a failing component would.
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a tween callback: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a tween callback");
    }
    if (!callback) callback = std::move(fn);
}

void TweenManager::Clear() {
    // Killed without callbacks; the slots stay so that old handles keep reading as dead.
    Busy busy(*this);
    for (std::uint32_t index : _order) {
        TweenData& t = *_slots[index];
        if (t.killed) continue;
        t.killed = true;
        _dead.push_back(index);
    }
}

// Without its own guard, a kill from a destroyed callback would start a second flush over the same
// _flushing list. With it, the kill lands in _dead and the loop goes round again.
void TweenManager::Flush() {
    Busy busy(*this);  // destroying callbacks may run code that kills more tweens
    while (!_dead.empty()) {
        // The two lists trade places and keep their room: a flush allocates nothing.
        std::vector<std::uint32_t>& dead = _flushing;
        dead.clear();
        dead.swap(_dead);
        std::sort(dead.begin(), dead.end());
        _order.erase(std::remove_if(_order.begin(), _order.end(),
                                    [&](std::uint32_t index) {
                                        return std::binary_search(dead.begin(), dead.end(), index);
                                    }),
                     _order.end());
        for (std::uint32_t index : dead) {
            TweenData& t = *_slots[index];
            // Carried across the reset and raised by one, so handles to the old tween no longer
            // match the slot.
            const std::uint32_t generation = t.generation + 1;
            t = TweenData{};
            t.index = index;
            t.generation = generation;
            // Freed last, when the slot is whole again, as the reset may run code that creates
            // tweens.
            _free.push_back(index);
        }
    }
}

}  // namespace Engine::Detail
