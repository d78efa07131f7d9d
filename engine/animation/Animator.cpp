/*
 * Plays a controller's states: a frame's time moves the playhead through the current clip, fires
 * the events it passes, follows transitions and then writes the clip's tracks to their bound
 * properties. The full path is AdvanceFully, through AdvancePlayhead and SampleTracks, while
 * EnterState works out beforehand which frames of a state can skip the searches. A controller
 * takes effect only in Bind, which has to run before its states are indexed. Handlers and setters
 * can call back into the animator, so _generation and _bindingsStale tell the interrupted loops
 * that their state was left.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/Animation.h"
#include "engine/animation/IAnimationEventHandler.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"

namespace Engine {

namespace {

// Enough for a few clip loops or chained exit transitions in one long frame; the rest of an
// absurdly large step is dropped rather than looping without end.
constexpr int kMaxSegmentsPerAdvance = 64;

constexpr std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Keeps all 32 bits, so an id can be negative and still be valid.
constexpr int HashOf(std::string_view text) {
    return std::bit_cast<int>(Fnv1a(text));
}

// Names behind the hashes handed out, so the trigger history can show names for ids.
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

// Gives -1 only when there are no states; an unknown default name falls back to the first state.
int DefaultStateIndex(const AnimatorController& controller) {
    if (controller.states.empty()) return -1;
    if (controller.defaultState.empty()) return 0;
    int index = controller.FindState(controller.defaultState);
    return index < 0 ? 0 : index;
}

// Only logs: the controller is still played, and a transition with an unknown target is refused
// later by FollowTransition.
void ValidateController(const AnimatorController& c, const std::string& objectName) {
    auto error = [&](const std::string& field, const std::string& message) {
        Debug::LogErrorFormat("Animator on '{}': AnimatorController '{}': {}: {}", objectName,
                              c.name, field, message);
    };
    if (c.states.empty()) error("states", "no states");
    if (!c.defaultState.empty() && c.FindState(c.defaultState) < 0)
        error("defaultState", fmt::format("unknown state \"{}\"", c.defaultState));
    for (std::size_t i = 0; i < c.transitions.size(); ++i) {
        const AnimatorTransition& t = c.transitions[i];
        const std::string at = fmt::format("transitions[{}]", i);
        if (t.from != AnimatorController::AnyState && c.FindState(t.from) < 0)
            error(at + ".from", fmt::format("unknown state \"{}\"", t.from));
        if (c.FindState(t.to) < 0) error(at + ".to", fmt::format("unknown state \"{}\"", t.to));
        if (!t.hasExitTime && t.trigger.empty())
            error(at + ".trigger", "a transition needs a trigger or an exit time");
    }
}

// The result points into the vector, so it is good only until the list grows or is cleared.
template <class T>
T* FindParameter(std::vector<T>& list, int id) {
    for (auto& p : list)
        if (p.id == id) return &p;
    return nullptr;
}

template <class T>
const T* FindParameter(const std::vector<T>& list, int id) {
    for (const auto& p : list)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace

// Copies the settings only. The playhead, triggers, parameters and list membership start fresh, so
// the copy binds the shared controller itself and begins in its default state.
Animator::Animator(const Animator& other)
    : Component(other),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable),
      _controller(other._controller),
      _updateMode(other._updateMode),
      _speed(other._speed) {}

Animator::~Animator() {
    // Both lists hold raw pointers, so a destroyed animator has to take itself out.
    if (_registered) std::erase(s_active, this);
    if (_listed) std::erase(s_awake, this);
    if (_asleep) --s_sleepers;
    Animation::Forget(this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    // Missed frames belong to the old controller, so they are replayed before it is swapped. The
    // new one is bound by the next call to Bind.
    Wake();
    _controller = std::move(controller);
}

// A sleeper replays its frames with its current mode and speed: it catches up before they
// change, and sleeps on.
void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    CatchUp();
    _updateMode = mode;
}

void Animator::SetSpeed(float speed) {
    CatchUp();
    _speed = speed;
}

int Animator::StringToHash(std::string_view name) {
    const int id = HashOf(name);
    auto& names = HashNames();
    // The first name stored for an id stays, even if another name hashes to the same value.
    if (names.find(id) == names.end()) names.emplace(id, std::string(name));
    return id;
}

// --- Parameters ------------------------------------------------------------------------------

void Animator::RecordTrigger(int id, std::string_view name) {
    if (_triggerHistory.size() == kTriggerHistoryCapacity) _triggerHistory.pop_front();
    _triggerHistory.push_back({id, std::string(name)});
}

void Animator::SetTrigger(int id) {
    // The missed frames ran without this trigger, so they must be replayed before it is set.
    Wake();
    const auto& names = HashNames();
    auto it = names.find(id);
    RecordTrigger(id, it == names.end() ? std::string_view() : std::string_view(it->second));
    // A trigger is held at most once: setting it twice before a transition consumes it still gives
    // one transition.
    if (!IsTriggerSet(id)) _triggers.push_back(id);
}

void Animator::SetTrigger(std::string_view name) {
    Wake();
    const int id = StringToHash(name);
    RecordTrigger(id, name);
    if (!IsTriggerSet(id)) _triggers.push_back(id);
}

void Animator::ResetTrigger(int id) {
    ConsumeTrigger(id);
}

bool Animator::IsTriggerSet(int id) const {
    return std::find(_triggers.begin(), _triggers.end(), id) != _triggers.end();
}

bool Animator::ConsumeTrigger(int id) {
    auto it = std::find(_triggers.begin(), _triggers.end(), id);
    if (it == _triggers.end()) return false;
    _triggers.erase(it);
    return true;
}

// Transitions read only triggers, so a sleeping animator can take new parameter values without
// waking.
void Animator::SetBool(int id, bool value) {
    if (auto* p = FindParameter(_bools, id)) {
        p->value = value;
    } else {
        _bools.push_back({id, value});
    }
}

bool Animator::GetBool(int id) const {
    // A stored bool hides a trigger with the same id, even when the bool is false.
    if (const auto* p = FindParameter(_bools, id)) return p->value;
    return IsTriggerSet(id);
}

void Animator::SetFloat(int id, float value) {
    if (auto* p = FindParameter(_floats, id)) {
        p->value = value;
    } else {
        _floats.push_back({id, value});
    }
}

float Animator::GetFloat(int id) const {
    const auto* p = FindParameter(_floats, id);
    return p ? p->value : 0.0f;
}

void Animator::SetInteger(int id, int value) {
    if (auto* p = FindParameter(_ints, id)) {
        p->value = value;
    } else {
        _ints.push_back({id, value});
    }
}

int Animator::GetInteger(int id) const {
    const auto* p = FindParameter(_ints, id);
    return p ? p->value : 0;
}

// --- States ----------------------------------------------------------------------------------

bool Animator::Bind() {
    // Compares pointers, so an unchanged controller costs nothing here. A new one raises
    // _generation, which stops a FireEvents loop still running for the old one; triggers and
    // parameters carry over. _reportedStates is cleared because its indices belong to the old
    // controller.
    if (_controller != _bound) {
        _bound = _controller;
        ++_generation;
        _state = -1;
        _quiet = Quiet::No;
        _reportedStates.clear();
        FindSilentStates();
        if (_bound) {
            ValidateController(*_bound, gameObject().name());
            EnterState(DefaultStateIndex(*_bound));
        }
    }
    return _bound && _state >= 0;
}

// Starts from the states that have neither events nor tracks, then strikes out those that can
// reach a state with some without a trigger. CanSleep relies on the result, since a sleeper must
// not miss an event or a property write.
void Animator::FindSilentStates() {
    _silent.clear();
    if (!_bound) return;
    const auto& states = _bound->states;
    _silent.resize(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        _silent[i] = states[i].clip.events.empty() && states[i].clip.tracks.empty();
    // A state whose exit without a trigger leads to a state that is not silent is not silent.
    for (bool changed = true; changed;) {
        // One pass may not be enough. With A to B, then B to C, where only C has events, the first
        // pass strikes B, the second A, and the third changes nothing and ends the loop. Flags are
        // only cleared here, so it does end.
        changed = false;
        for (const AnimatorTransition& t : _bound->transitions) {
            if (!t.hasExitTime || !t.trigger.empty()) continue;
            const int from = _bound->FindState(t.from);
            const int to = _bound->FindState(t.to);
            if (from < 0 || to < 0 || !_silent[static_cast<std::size_t>(from)] ||
                _silent[static_cast<std::size_t>(to)])
                continue;
            _silent[static_cast<std::size_t>(from)] = 0;
            changed = true;
        }
    }
}

const AnimatorState* Animator::CurrentState() const {
    const AnimatorController* c = _controller.get();
    if (!c) return nullptr;
    // Not bound yet: it will start in the default state.
    const int index = c == _bound.get() ? _state : DefaultStateIndex(*c);
    return index >= 0 ? &c->states[static_cast<std::size_t>(index)] : nullptr;
}

// Puts the playhead at the start and classes the state for AdvanceQuietly. The early returns leave
// Quiet::No, under which the other quiet fields are not read, so values left from an earlier state
// do not matter.
void Animator::EnterState(int index) {
    _state = index;
    _bindingsStale = true;
    _cycle = 0;
    _local = 0.0;
    _startInclusive = true;
    _quiet = Quiet::No;
    _quietWrap = false;
    if (!_bound || index < 0) return;
    const AnimatorState& state = _bound->states[static_cast<std::size_t>(index)];
    const AnimationClip& clip = state.clip;
    // Events have to be searched for each frame, so such a state stays on the full path.
    if (!clip.events.empty()) return;
    _quietLength = std::max(0.0f, clip.length);
    _quietSample = !clip.tracks.empty();
    if (clip.loop && _quietLength > 0.0) {
        _quiet = Quiet::Run;
        _quietWrap = true;
        // Any exit from this state, even one that needs a trigger, sends the end of the loop
        // through AdvancePlayhead.
        for (const AnimatorTransition& t : _bound->transitions)
            if (t.hasExitTime && t.from == state.name) _quietWrap = false;
        return;
    }
    // Without a trigger-free exit, nothing happens at the end of the clip and the playhead just
    // counts on. With one, Run hands the frame that reaches the end to AdvancePlayhead, which
    // takes the exit.
    _quiet = Quiet::Held;
    for (const AnimatorTransition& t : _bound->transitions)
        if (t.hasExitTime && t.trigger.empty() && t.from == state.name) _quiet = Quiet::Run;
}

void Animator::ResetToDefault() {
    // Makes a FireEvents loop further up the stack stop, as its clip has been restarted.
    ++_generation;
    _triggers.clear();
    _bools.clear();
    _floats.clear();
    _ints.clear();
    if (_bound) EnterState(DefaultStateIndex(*_bound));
}

void Animator::Rebind() {
    Wake();
    // Dropping the bound controller makes Bind treat the same one as new, so it is validated
    // again. Bind keeps the parameters; ResetToDefault then clears them.
    _bound.reset();
    _quiet = Quiet::No;
    Bind();
    ResetToDefault();
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Wake();
    // Binds first, so that the name is looked up in a controller that was only just set.
    if (!Bind()) {
        Debug::LogWarningFormat("Animator on '{}' has no controller to play \"{}\"",
                                gameObject().name(), stateName);
        return;
    }
    const int index = _bound->FindState(stateName);
    if (index < 0) {
        Debug::LogErrorFormat("Animator on '{}': AnimatorController '{}' has no state \"{}\"",
                              gameObject().name(), _bound->name, stateName);
        return;
    }
    ++_generation;
    EnterState(index);
    const AnimationClip& clip = _bound->states[static_cast<std::size_t>(index)].clip;
    const double t = std::max(0.0f, normalizedTime);
    if (clip.loop && clip.length > 0.0f) {
        // For a looping clip of 2 seconds, 2.25 gives cycle 2 and 0.5 seconds into it.
        _cycle = static_cast<std::int64_t>(t);
        _local = (t - static_cast<double>(_cycle)) * clip.length;
    } else {
        // A value above 1 puts the playhead past the end of the clip: it counts as finished, and
        // its tracks are sampled at the end.
        _local = t * std::max(0.0f, clip.length);
    }
    // Events at time 0 are due only when play begins exactly there; elsewhere, an event right at
    // the starting point counts as already passed.
    _startInclusive = _local == 0.0;
}

const std::string& Animator::GetCurrentStateName() const {
    // The name is returned by reference, so the empty one has to outlive the call.
    static const std::string kNone;
    // Animators are never const objects: a sleeping one replays its frames before it answers.
    const_cast<Animator*>(this)->CatchUp();
    const AnimatorState* state = CurrentState();
    return state ? state->name : kNone;
}

float Animator::GetCurrentNormalizedTime() const {
    const_cast<Animator*>(this)->CatchUp();
    const AnimatorState* state = CurrentState();
    // A controller not bound yet has not started, while the playhead still belongs to the old one.
    if (!state || _controller != _bound) return 0.0f;
    const float length = state->clip.length;
    // A clip without length counts as played through, which also avoids a division by zero.
    if (length <= 0.0f) return 1.0f;
    return static_cast<float>(static_cast<double>(_cycle) + _local / length);
}

int Animator::TakeTriggerTransition() {
    if (_triggers.empty()) return -1;
    const auto& transitions = _bound->transitions;
    const std::string& current = _bound->states[static_cast<std::size_t>(_state)].name;
    // Transitions from any state are checked first, as the original does.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            if (t.hasExitTime || t.trigger.empty()) continue;
            const bool fromHere =
                pass == 0 ? t.from == AnimatorController::AnyState : t.from == current;
            // The trigger is consumed last in the test, so a transition that does not start here
            // cannot use it up.
            if (fromHere && ConsumeTrigger(HashOf(t.trigger))) return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::TakeExitTransition() {
    const auto& transitions = _bound->transitions;
    const std::string& current = _bound->states[static_cast<std::size_t>(_state)].name;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (!t.hasExitTime || t.from != current) continue;
        // List order decides: an exit without a trigger fires at once, so one with a trigger has a
        // chance only if it is listed earlier.
        if (t.trigger.empty() || ConsumeTrigger(HashOf(t.trigger))) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::FollowTransition(int transitionIndex) {
    // An unknown target was reported when the controller was bound.
    const int target =
        _bound->FindState(_bound->transitions[static_cast<std::size_t>(transitionIndex)].to);
    // On false, AdvancePlayhead goes on as if no exit had fired: a finished clip is held and a
    // loop starts over.
    if (target < 0) return false;
    EnterState(target);
    return true;
}

// --- Playback --------------------------------------------------------------------------------

void Animator::AdvanceFully(float deltaTime) {
    // An interrupted advance is not sampled, because the handler may have destroyed this animator
    // or moved it to another state.
    if (AdvancePlayhead(static_cast<double>(deltaTime) * _speed)) SampleTracks();
}

bool Animator::AdvancePlayhead(double deltaTime) {
    if (!Bind()) return false;
    // A handler that replaces the bound controller also ends this advance (FireEvents returns
    // false); the clips stay alive while handlers run (see FireEvents).
    const AnimatorController* controller = _bound.get();
    // A negative step or speed counts as 0, so the playhead does not run backwards; triggers are
    // still checked.
    double remaining = std::max(0.0, deltaTime);

    // Each pass plays up to the end of the step or of the clip, and hands the time left over to
    // the next loop or state.
    for (int segment = 0; segment < kMaxSegmentsPerAdvance; ++segment) {
        if (int t = TakeTriggerTransition(); t >= 0) FollowTransition(t);
        const AnimationClip& clip = controller->states[static_cast<std::size_t>(_state)].clip;
        const double length = std::max(0.0f, clip.length);

        if (!clip.loop || length <= 0.0) {
            // The flag lets a clip of zero length fire its events at time 0 once; afterwards a
            // finished clip skips this block.
            if (_local < length || _startInclusive) {
                // With a length of 1, the playhead at 0.8 and 0.5 remaining, this plays to 1.0 and
                // leaves 0.3 for the state that an exit leads to.
                const double end = std::max(_local, std::min(length, _local + remaining));
                if (!FireEvents(clip, _local, end)) return false;
                remaining -= end - _local;
                _local = end;
                if (_local < length) return true;
            }
            if (int exit = TakeExitTransition(); exit >= 0 && FollowTransition(exit)) continue;
            // Time goes on counting after the end, so the normalized time rises past 1.
            _local += remaining;
            return true;
        }

        // A 1 second loop without exits that starts at 0 and gets 2.5 seconds passes here with
        // 2.5, 1.5 and 0.5 left, and ends in cycle 2 at 0.5.
        const double end = _local + remaining;
        if (end < length) {
            if (!FireEvents(clip, _local, end)) return false;
            _local = end;
            return true;
        }
        // Events at the very end fire before an exit or the next cycle.
        if (!FireEvents(clip, _local, length)) return false;
        remaining = end - length;
        if (int exit = TakeExitTransition(); exit >= 0 && FollowTransition(exit)) continue;
        ++_cycle;
        _local = 0.0;
        // Events at time 0 are due again in each new cycle.
        _startInclusive = true;
    }
    return true;
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to) {
    // An event exactly at `from` was sent when the previous call reached it, so it counts only at
    // a start; one at `to` is included. The flag is cleared even for a clip without events.
    const bool inclusive = _startInclusive;
    _startInclusive = false;
    const auto& events = clip.events;
    if (events.empty()) return true;

    // Taken when the first event is due: handlers may destroy this animator or replace its
    // controller, and the clip being played must outlive them.
    Ref<Animator> self;
    std::shared_ptr<const AnimatorController> keep;
    const std::uint64_t generation = _generation;
    // An animator advanced by hand while inactive is not taken as interrupted just for being
    // inactive.
    const bool wasActive = isActiveAndEnabled();
    auto interrupted = [&] {
        // The reference is tested first, since no member may be read once the animator is
        // destroyed.
        return !self || _generation != generation || (wasActive && !isActiveAndEnabled());
    };

    // In time order, ties in list order: authored lists need not be sorted.
    double lastTime = -std::numeric_limits<double>::infinity();
    std::size_t lastIndex = 0;
    bool any = false;
    // Each round picks the earliest event that comes after the last one sent, by time and then
    // index. Events listed at 0.5, 0.2 and 0.5 go out as indices 1, 0 and 2.
    for (;;) {
        std::size_t next = events.size();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const double t = events[i].time;
            if (t < from || (t == from && !inclusive) || t > to) continue;
            if (any && (t < lastTime || (t == lastTime && i <= lastIndex))) continue;
            if (next == events.size() || t < events[next].time) next = i;
        }
        if (next == events.size()) return true;
        if (!keep) {
            self = Ref<Animator>(this);
            keep = _bound;
        }
        lastTime = events[next].time;
        lastIndex = next;
        any = true;

        // Handlers are looked up now; a handler may add components, so index, not iterate.
        GameObject& object = gameObject();
        // Counted before the handlers run, so a component added by one does not get this event.
        // The second bound in the loop covers components being removed.
        const std::size_t count = object.components().size();
        for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
            Component* c = object.components()[i].get();
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<IAnimationEventHandler*>(c);
            if (!handler) continue;
            const AnimationEvent& e = events[next];
            ObjectRegistry::Invoke(*c, [handler, &e](Component&) { handler->OnAnimationEvent(e); });
            // Checked after each handler, so an interruption also keeps this event from the
            // components that follow.
            if (interrupted()) return false;
        }
    }
}

// --- Tracks ----------------------------------------------------------------------------------

void Animator::BindTracks(const AnimationClip& clip) {
    _bindingsStale = false;
    // Empties every slot first, so a track that fails to bind has no target and SampleTracks
    // passes over it.
    _bindings.assign(clip.tracks.size(), {});
    // Entering a state binds its tracks anew, so without this a state visited often would repeat
    // its warnings each time.
    const bool report =
        std::find(_reportedStates.begin(), _reportedStates.end(), _state) == _reportedStates.end();
    bool reported = false;
    auto unbound = [&](const AnimationTrack& track, std::string_view why) {
        if (!report) return;
        reported = true;
        Debug::LogWarningFormat("Animator on '{}': clip \"{}\": track \"{}\" of \"{}\": {}",
                                gameObject().name(), clip.name, track.property, track.path, why);
    };
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        const AnimatedProperty* property = AnimatedProperties::Find(track.property);
        if (!property) {
            unbound(track, "unknown property");
            continue;
        }
        Transform* at = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!at) {
            unbound(track, "no such child");
            continue;
        }
        Component* target = property->find(at->gameObject());
        if (!target) {
            unbound(track, "the object has no component for it");
            continue;
        }
        // Held through a Ref, so that a target destroyed while the clip plays is skipped instead
        // of being written to.
        _bindings[i] = {Ref<Component>(target), property};
    }
    if (reported) _reportedStates.push_back(_state);
}

void Animator::SampleTracks() {
    if (!_bound || _state < 0) return;
    if (_bound->states[static_cast<std::size_t>(_state)].clip.tracks.empty()) return;
    // A setter's callbacks may replace the controller; the clip must outlive them.
    const std::shared_ptr<const AnimatorController> controller = _bound;
    const AnimationClip& clip = controller->states[static_cast<std::size_t>(_state)].clip;
    if (_bindingsStale) BindTracks(clip);

    // The playhead of a finished clip runs past its length, so it is held at the end here.
    const float time = static_cast<float>(
        std::clamp(_local, 0.0, static_cast<double>(std::max(0.0f, clip.length))));
    // A setter may switch objects on or off, whose callbacks may restart or destroy this animator.
    const Ref<Animator> self(this);
    float values[AnimationCurve::kMaxWidth];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const TrackBinding& binding = _bindings[i];
        Component* target = binding.target.Get();
        if (!target) continue;
        clip.tracks[i].curve.Evaluate(time, values, binding.property->width);
        binding.property->set(*target, values);
        // EnterState marks the bindings stale, so this stops when a setter has changed or
        // restarted the state; the remaining tracks belong to the clip that was left.
        if (!self || _bindingsStale) return;
    }
}

// --- Lifecycle -------------------------------------------------------------------------------

void Animator::Awake() {
    Bind();
}

void Animator::OnEnable() {
    // Guards against a second entry in the list if this is called twice without a disable in
    // between.
    if (!_registered) {
        // Kept in creation order so that a frame dispatches events in a fixed order.
        InsertInCreationOrder(s_active);
        _registered = true;
        Wake();
    }
    Bind();
}

void Animator::OnDisable() {
    LeaveSleep();
    if (_registered) {
        std::erase(s_active, this);
        _registered = false;
    }
    // Kept apart from _registered, because a sleeping animator is registered but not in s_awake.
    if (_listed) {
        std::erase(s_awake, this);
        _listed = false;
    }
    // If the state is kept, enabling again goes on from the same playhead with the same triggers
    // and parameters.
    if (!keepAnimatorStateOnDisable) ResetToDefault();
}

}  // namespace Engine
