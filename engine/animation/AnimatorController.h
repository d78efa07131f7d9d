#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace Engine {

// A call placed at a time in a clip; dispatched by function name to the animator's object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

// A keyframed curve on one property of one object: `path` names a descendant of the animator's
// object as Transform::Find reads it ("Panel/Title"; empty for the object itself), `property`
// a name in AnimatedProperties. Key times are seconds into the clip.
struct AnimationTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// Clips are built in code beside the templates of the objects they animate:
//   AnimationClip show{"Show", 0.3f};
//   show.AddTrack("Panel", "Transform.localScale").Key(0.0f, Vector3(0.6f, 0.6f, 1.0f))
//       .Key(0.3f, Vector3::one);
//   show.AddEvent(0.3f, "OnShown");
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events{};
    std::vector<AnimationTrack> tracks{};

    // A new track; its keys are added to the curve returned (valid until the next AddTrack).
    AnimationCurve& AddTrack(std::string path, std::string property) {
        tracks.push_back({std::move(path), std::move(property), {}});
        return tracks.back().curve;
    }
    AnimationClip& AddEvent(float time, std::string functionName) {
        events.push_back({time, std::move(functionName), 0, 0.0f, {}});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

// `from` is a state name or AnimatorController::AnyState. A transition without exit time fires
// as soon as its trigger is set; one with exit time fires when the clip of `from` reaches its
// end (and its trigger, if it names one, is set).
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
    bool hasExitTime = false;
};

// Authored state machine data, shared read-only by every animator that plays it.
struct AnimatorController {
    static constexpr std::string_view AnyState = "Any State";

    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    // Index into states, or -1.
    int FindState(std::string_view stateName) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace Engine
