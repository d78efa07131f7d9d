#pragma once

namespace Engine {

// The animation phase of a frame (after LateUpdate): every enabled Animator on an active object
// advances by its frame time (scaled, or unscaled in UnscaledTime mode) and dispatches its
// animation events, then every playing ParticleSystem advances. Both in creation order.
class Animation {
public:
    static void Step();
};

}  // namespace Engine
