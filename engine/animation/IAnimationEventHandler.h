#pragma once

#include "engine/animation/AnimatorController.h"

namespace Engine {

// Animation events reach every enabled component on the animator's own GameObject that
// implements this interface; each one picks the events it knows by `functionName`. Handlers are
// found when the event fires, so copies of an object (Instantiate, pools) need no re-wiring.
class IAnimationEventHandler {
public:
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;

protected:
    ~IAnimationEventHandler() = default;
};

}  // namespace Engine
