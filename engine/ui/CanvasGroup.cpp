/*
 * Answers what the groups on a transform and its ancestors allow, in two ways. The static queries
 * walk the parents afresh through ForEachGroup; a Chain records the transforms and groups, checks
 * on a call that the record still holds, and then reads just the recorded groups' flags. Both go
 * from the transform upward and stop after an enabled group that ignores its parents.
 */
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
            // Runs before the ignore test, so a group that cuts off its parents still applies its
            // own settings.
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
    // The assignment is also the result: the first refusal ends the walk, and no group further up
    // can undo it.
    ForEachGroup(transform, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Transform& transform) {
    bool allowed = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

bool CanvasGroup::Chain::Holds(const Transform& transform) const {
    if (!_taken || _attachCount != GameObject::attachCount()) return false;
    std::size_t i = 0;
    for (const Transform* t = &transform; t; t = t->parent(), ++i)
        if (i == _transforms.size() || _transforms[i] != t) return false;
    // A shorter path than the recorded one fails here, as after a move nearer the root.
    return i == _transforms.size();
}

void CanvasGroup::Chain::Take(const Transform& transform) {
    _transforms.clear();
    _groups.clear();
    for (const Transform* t = &transform; t; t = t->parent()) {
        _transforms.push_back(t);
        // Disabled groups are recorded too, so enabling one later needs no new Take.
        for (const auto& c : t->gameObject().components())
            if (auto* group = Detail::As<CanvasGroup>(c.get())) _groups.emplace_back(group);
    }
    _attachCount = GameObject::attachCount();
    _taken = true;
}

bool CanvasGroup::Chain::AllowsInteraction(const Transform& transform) {
    if (!Holds(transform)) Take(transform);
    // As ForEachGroup: a destroyed or disabled group is passed over.
    for (const Ref<CanvasGroup>& ref : _groups) {
        const CanvasGroup* group = ref.Get();
        if (!group || !group->enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace Engine
