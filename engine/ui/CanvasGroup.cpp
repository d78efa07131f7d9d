#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine {

namespace {
// Calls fn on every enabled group from `transform` up, until one ignores its parents.
template <class Fn>
void ForEachGroup(const Transform& transform, Fn fn) {
    for (const Transform* t = &transform; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        for (const auto& c : go.components()) {
            auto* group = Detail::As<CanvasGroup>(c.get());
            if (!group || !group->IsAlive() || !group->enabled()) continue;
            if (!fn(*group)) return;
            if (group->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform& transform) {
    float alpha = 1.0f;
    ForEachGroup(transform, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Transform& transform) {
    bool allowed = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Transform& transform) {
    bool allowed = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace Engine
