#pragma once

// The tween manager's internals, shared by the handles, sequences and the Tweens facade.

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace Engine::Detail {

// The value side of a tween: reads the start through the getter, writes through the setter.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Relative tweens take their end value as an offset from the start.
    virtual void Startup(bool relative) = 0;
    // `eased` progress within a loop; `loopOffset` whole changes added on (Incremental loops).
    virtual void Apply(float eased, int loopOffset) = 0;
};

constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

enum class TweenKind : std::uint8_t { Tweener, Sequence };

// UpdateMode::Update fires start, step and sequence callbacks; Goto (jumps) does not.
enum class UpdateMode : std::uint8_t { Update, Goto };

struct SequenceItem {
    float start = 0.0f;
    float end = 0.0f;
    std::uint32_t tween = kNoTween;  // slot of a nested tween, or kNoTween for a callback
    std::function<void()> callback;
};

struct TweenData {
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    TweenKind kind = TweenKind::Tweener;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Eases::kDefaultOvershoot;
    float period = Eases::kDefaultPeriod;
    std::function<float(float)> customEase;
    bool independentUpdate = false;
    bool relative = false;
    bool autoKill = true;
    const void* target = nullptr;
    bool hasLink = false;
    Ref<Object> link;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Play state.
    bool playing = true;
    bool delayComplete = true;
    bool startupDone = false;
    bool playedOnce = false;
    bool complete = false;
    bool killed = false;
    float elapsedDelay = 0.0f;
    float position = 0.0f;  // within the current loop
    int completedLoops = 0;
    std::uint32_t parent = kNoTween;  // the sequence that owns it

    std::unique_ptr<TweenPlugin> plugin;
    std::vector<SequenceItem> items;
    float lastInsertTime = 0.0f;
    std::optional<CompletionSource<>> completion;

    bool IsNested() const { return parent != kNoTween; }
    float FullDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity()
                         : duration * static_cast<float>(loops);
    }
};

// Slots, creation order and the algorithms; one instance behind the Tweens facade.
class TweenManager {
public:
    static TweenManager& Instance();

    TweenData& Create(TweenKind kind);
    // A live (not killed) tween for a handle, or nullptr.
    TweenData* Find(std::uint32_t index, std::uint32_t generation) const;
    TweenData& At(std::uint32_t index) const { return *_slots[index]; }

    void Update(float scaledDt, float unscaledDt);
    void Clear();

    void Kill(TweenData& t, bool complete);
    void Complete(TweenData& t);
    void Goto(TweenData& t, float to, bool andPlay);
    void Restart(TweenData& t, bool includeDelay);
    void Play(TweenData& t);

    // Root tweens in creation order (for filtered operations); skips killed ones.
    template <class Fn>
    void ForEachRoot(Fn&& fn) {
        Busy busy(*this);
        const std::size_t count = _order.size();
        for (std::size_t i = 0; i < count; ++i) {
            TweenData& t = *_slots[_order[i]];
            if (!t.killed && !t.IsNested()) fn(t);
        }
    }

    // Frees of killed tweens wait until no tween code is running on the stack.
    class Busy {
    public:
        explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& _manager;
    };

private:
    void Advance(TweenData& t, float dt);
    // Moves to `elapsed` seconds (loops included) of the tween's own timeline.
    void GotoElapsed(TweenData& t, float elapsed, UpdateMode mode);
    void DoGoto(TweenData& t, float toPosition, int toLoops, UpdateMode mode);
    void Startup(TweenData& t);
    void ApplyTweener(TweenData& t, bool inverse);
    void ApplySequence(TweenData& s, float prevPosition, int prevLoops, int newSteps, bool inverse,
                       UpdateMode mode);
    void RunCycle(TweenData& s, float from, float to, bool includeFrom, UpdateMode mode);
    void Rewind(TweenData& s);
    void AfterGoto(TweenData& t);
    bool LinkAlive(TweenData& t);
    TweenData& Root(TweenData& t);
    void Resolve(TweenData& t);
    void Flush();
    // Most callbacks are unset: the test stays at the call site, the call only for a set one.
    void Fire(std::function<void()>& callback) {
        if (callback) Call(callback);
    }
    void Call(std::function<void()>& callback);
    void Fail(TweenData& t, const std::exception_ptr& error);

    std::vector<std::unique_ptr<TweenData>> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _order;     // every live tween, in creation order
    std::vector<std::uint32_t> _dead;      // killed, waiting to be freed
    std::vector<std::uint32_t> _flushing;  // the killed being freed by Flush
    int _busy = 0;
};

float EaseValue(const TweenData& t, float position);

struct TweenHandleAccess {
    static Tween Make(const TweenData& t) { return Tween(t.index, t.generation); }
    static Sequence MakeSequence(const TweenData& t) { return Sequence(t.index, t.generation); }
};

}  // namespace Engine::Detail
