/*
 * Keeps one process-wide list of the properties that tracks can bind by name. Whichever of
 * Register and Find runs first creates it with the built-in entries already inside. Both then
 * search it from the front for an exact name, without a lock.
 */
#include "engine/animation/AnimatedProperties.h"

#include <algorithm>
#include <deque>

namespace Engine {

namespace {

Component* OwnTransform(GameObject& object) {
    return &object.transform();
}

void AddBuiltIns(std::deque<AnimatedProperty>& list) {
    auto transform = [&](const char* name, void (*set)(Transform&, const Vector3&)) {
        list.push_back({name, 3, &OwnTransform, [set](Component& c, const float* v) {
                            set(static_cast<Transform&>(c), Vector3(v[0], v[1], v[2]));
                        }});
    };
    transform("Transform.localPosition",
              [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
    transform("Transform.localScale", [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
    transform("Transform.localEulerAngles",
              [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); });
    // Bound through the transform merely to have a component that leads back to its object. A
    // sample of 0.5 activates it, 0.49 deactivates it.
    list.push_back({"GameObject.active", 1, &OwnTransform,
                    [](Component& c, const float* v) { c.gameObject().SetActive(v[0] >= 0.5f); }});
}

// A deque: registering never moves the entries that bindings point at.
std::deque<AnimatedProperty>& Properties() {
    static std::deque<AnimatedProperty> list = [] {
        std::deque<AnimatedProperty> builtIns;
        AddBuiltIns(builtIns);
        return builtIns;
    }();
    return list;
}

}  // namespace

void AnimatedProperties::Register(AnimatedProperty property) {
    // Keeps the width within the 1 to 4 floats that a sample can hold.
    property.width = std::clamp(property.width, 1, 4);
    auto& list = Properties();
    for (auto& existing : list) {
        if (existing.name == property.name) {
            // Overwrites the entry in place, so pointers from Find stay valid and see the new
            // setter.
            existing = std::move(property);
            return;
        }
    }
    list.push_back(std::move(property));
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name) {
    for (const auto& p : Properties())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace Engine
