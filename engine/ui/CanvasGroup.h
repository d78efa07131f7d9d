#pragma once

#include "engine/core/Component.h"

namespace Engine {

class Transform;

// Fades and locks a subtree of the interface: alphas multiply down the hierarchy, and a group
// that is not interactable (or does not block raycasts) turns that off for everything below
// it. A group that ignores parent groups starts the chain afresh.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on `transform` and above it allow.
    static float EffectiveAlpha(const Transform& transform);
    static bool AllowsInteraction(const Transform& transform);
    static bool AllowsRaycasts(const Transform& transform);
};

}  // namespace Engine
