#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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

    // AllowsInteraction for one transform asked again and again (a control, every frame): the
    // transforms from it up and the groups on them are kept while no object gains a component
    // and the parents are the same; the groups' flags are read on every call.
    class Chain {
    public:
        bool AllowsInteraction(const Transform& transform);

    private:
        bool Holds(const Transform& transform) const;
        void Take(const Transform& transform);

        // GameObject::attachCount() when taken; a new object always gains a component first.
        std::uint64_t _attachCount = 0;
        bool _taken = false;
        std::vector<const Transform*> _transforms;
        // Every group on those transforms, in the order AllowsInteraction meets them.
        std::vector<Ref<CanvasGroup>> _groups;
    };
};

}  // namespace Engine
