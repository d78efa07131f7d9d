#pragma once

namespace Engine {

class Animator;

// The animation phase of a frame (after LateUpdate): every enabled Animator on an active object
// advances by its frame time (scaled, or unscaled in UnscaledTime mode) and dispatches its
// animation events and samples its clip's tracks, then every ParticleSystem that plays or still
// has particles advances (scaled time, or unscaled with useUnscaledTime). Both in creation order.
class Animation {
public:
    static void Step();
    // Called by an animator's destructor: a frame still stepping must not advance it.
    static void Forget(const Animator* animator);
};

}  // namespace Engine
