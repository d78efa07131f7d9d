#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A call placed at a time in a clip; dispatched by function name to the animator's object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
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
