#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

struct AnimatedProperty;

enum class AnimatorUpdateMode {
    Normal,        // scaled time: stands still at time scale 0
    UnscaledTime,  // real frame time: plays on while the game is paused
};

struct AnimatorTriggerRecord {
    int id = 0;
    std::string name;  // empty when the id was never produced by StringToHash
};

// Plays an AnimatorController: one current state whose clip advances each frame, transitions
// on triggers and at the end of clips, and animation events sent to IAnimationEventHandler
// components on the same GameObject. Transitions are instant (no blending). After every update
// the current clip's tracks are sampled at the playhead (held at the end of a finished clip)
// and written to the properties they bind; bindings are resolved when a clip starts.
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return _controller;
    }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode);
    // When false, disabling the animator (or deactivating its object) returns it to the
    // default state and clears its parameters.
    bool keepAnimatorStateOnDisable = false;

    // FNV-1a of the UTF-8 bytes: the same value on every platform and run.
    static int StringToHash(std::string_view name);

    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // Parameters are kept for scripts and tests; transitions read only triggers.
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    // Also answers for triggers: true while one is set.
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    float speed() const { return _speed; }
    void SetSpeed(float speed);

    // Jumps to a state (no transition, no trigger consumed); logs an error for an unknown name.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Back to the default state with cleared parameters.
    void Rebind();
    // Advances by deltaTime * speed, dispatches the events passed and samples the clip's tracks
    // (the original's Animator.Update(deltaTime)); Animation::Step calls it once per frame.
    void Advance(float deltaTime) {
        if (_asleep) Wake();
        AdvanceFrame(deltaTime);
    }

    // Empty without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
    // Seconds since the state began over the clip length; past 1 once a clip has played
    // through (looping clips count their loops in the integer part).
    float GetCurrentNormalizedTime() const;
    bool hasController() const { return _controller != nullptr; }

    static constexpr std::size_t kTriggerHistoryCapacity = 32;
    // The last triggers set, oldest first.
    const std::deque<AnimatorTriggerRecord>& triggerHistory() const { return _triggerHistory; }
    void ClearTriggerHistory() { _triggerHistory.clear(); }

    // Off the frame's list until something reads or changes it (see CanSleep).
    bool asleep() const { return _asleep; }

    // Enabled animators on active objects, in creation order.
    static const std::vector<Animator*>& Active() { return s_active; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Animation;

    template <class T>
    struct Parameter {
        int id;
        T value;
    };
    // One per track of the current clip; no property when the track could not be bound.
    struct TrackBinding {
        Ref<Component> target;
        const AnimatedProperty* property = nullptr;
    };

    // Follows a change of runtimeAnimatorController; false when there is nothing to play.
    bool Bind();
    const AnimatorState* CurrentState() const;
    void EnterState(int index);
    void ResetToDefault();
    bool ConsumeTrigger(int id);
    bool IsTriggerSet(int id) const;
    // Index of the transition that fires now, or -1; consumes its trigger.
    int TakeTriggerTransition();
    int TakeExitTransition();
    bool FollowTransition(int transitionIndex);
    // Sends the clip's events between two playheads (seconds in the current cycle); false
    // when a handler destroyed, disabled or restarted this animator.
    bool FireEvents(const AnimationClip& clip, double from, double to);
    // Moves the playhead; false when a handler interrupted it.
    bool AdvancePlayhead(double deltaTime);
    // One frame of Animation::Step.
    void AdvanceFrame(float deltaTime) {
        if (!AdvanceQuietly(deltaTime)) {
            AdvanceFully(deltaTime);
        } else if (_quietSample) {
            SampleTracks();
        }
    }
    // Most frames of most animators: the same arithmetic as AdvancePlayhead, without its
    // transition and event searches, which would find nothing. False when the frame needs those.
    bool AdvanceQuietly(float deltaTime) {
        // Quiet only while bound.
        if (_quiet == Quiet::No || !_triggers.empty() || _controller != _bound) return false;
        const double remaining = std::max(0.0, static_cast<double>(deltaTime) * _speed);
        if (_quiet == Quiet::Held && !(_local < _quietLength || _startInclusive)) {
            _local += remaining;
            return true;
        }
        const double end = _local + remaining;
        if (!(end < _quietLength)) {
            // A loop without exits starts its next cycle, as AdvancePlayhead's second segment.
            if (!_quietWrap) return false;
            const double next = 0.0 + (end - _quietLength);
            if (!(next < _quietLength)) return false;
            ++_cycle;
            _local = next;
        } else {
            _local = end;
        }
        _startInclusive = false;
        return true;
    }
    // Up to `count` frames of one frame time as AdvanceQuietly plays them, at once where the
    // playhead's sums are exact; how many it played (it stops before a frame that needs more).
    std::uint64_t AdvanceQuietFrames(float deltaTime, std::uint64_t count);
    void AdvanceFully(float deltaTime);
    void BindTracks(const AnimationClip& clip);
    void SampleTracks();
    void RecordTrigger(int id, std::string_view name);

    // Sleep: an animator whose state and the states its exits lead to have no events and no
    // tracks changes nothing outside itself while no trigger is set, so it leaves the frame's
    // list after its frame and replays the frames it missed (the same calls on the same frame
    // times) as soon as anything reads or changes it.
    bool CanSleep() const {
        return _triggers.empty() && _controller == _bound && _state >= 0 &&
               _silent[static_cast<std::size_t>(_state)];
    }
    // The frames this animator would have stepped by now: during a step, the current frame
    // counts once its place in the creation order has been passed.
    std::uint64_t FramesDue() const;
    // Replays the missed frames; it stays asleep.
    void CatchUp();
    // Caught up and back in the frame's list (and in the current step's list when its turn in
    // this frame is still to come).
    void Wake();
    void LeaveSleep();
    void FindSilentStates();
    void InsertInCreationOrder(std::vector<Animator*>& list) {
        auto at = std::upper_bound(list.begin(), list.end(), this,
                                   [](const Animator* a, const Animator* b) {
                                       return a->GetInstanceID() < b->GetInstanceID();
                                   });
        list.insert(at, this);
    }

    static inline std::vector<Animator*> s_active;
    static inline std::vector<Animator*> s_awake;  // registered, not asleep, in creation order
    static inline std::uint64_t s_sleepers = 0;

    std::shared_ptr<const AnimatorController> _controller;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;

    float _speed = 1.0f;
    std::shared_ptr<const AnimatorController> _bound;
    int _state = -1;
    std::int64_t _cycle = 0;      // completed loops of a looping clip
    double _local = 0.0;          // seconds into the current cycle
    bool _startInclusive = true;  // events at the start of the clip are still due
    std::uint64_t _generation = 0;
    std::vector<int> _triggers;
    std::vector<Parameter<bool>> _bools;
    std::vector<Parameter<float>> _floats;
    std::vector<Parameter<int>> _ints;
    std::deque<AnimatorTriggerRecord> _triggerHistory;
    std::vector<TrackBinding> _bindings;
    bool _bindingsStale = true;
    // What a frame does in the current state while no trigger is set, when that is little: a
    // clip without events short of its end (or its loop's end) only moves its playhead (Run,
    // Held); a finished clip without events and without an exit that needs no trigger only
    // counts on (Held). Either samples its tracks when it has any.
    enum class Quiet : std::uint8_t { No, Run, Held };
    Quiet _quiet = Quiet::No;
    bool _quietSample = false;
    bool _quietWrap = false;    // Run in a loop without exit: its end only starts the next cycle
    double _quietLength = 0.0;  // the clip's length, as AdvancePlayhead reads it
    std::vector<int> _reportedStates;   // states whose unbound tracks were logged
    std::vector<std::uint8_t> _silent;  // per state of the bound controller
    bool _registered = false;
    bool _listed = false;  // in s_awake
    bool _asleep = false;
    std::uint64_t _sleepFrom = 0;  // the first frame not yet stepped while asleep
};

}  // namespace Engine
