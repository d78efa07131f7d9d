#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace Engine {

// A property that a clip's track can animate, known by name ("Transform.localScale").
//   width: how many floats a sample gives the setter, 1 to 4 (x y z, r g b a, ...).
//   find:  the component to write on the object the track's path reaches, or null when the
//          object has none (the track then does nothing and is reported once).
//   set:   writes one sample; `values` holds `width` floats.
// An Animator resolves find once when a clip starts and calls set at every update.
struct AnimatedProperty {
    std::string name;
    int width = 1;
    Component* (*find)(GameObject& object) = nullptr;
    std::function<void(Component& component, const float* values)> set;
};

// The names tracks may bind. Built in: "Transform.localPosition", "Transform.localScale",
// "Transform.localEulerAngles" (3 floats, degrees) and "GameObject.active" (1 float: active
// from 0.5 up; key it with CurveInterpolation::Constant). Other components add theirs, e.g.
//   AnimatedProperties::Register<CanvasGroup>("CanvasGroup.alpha", 1,
//       [](CanvasGroup& g, const float* v) { g.alpha = v[0]; });
class AnimatedProperties {
public:
    // Adds a property, or replaces the one of the same name. Entries are never removed, so a
    // pointer that Find returned stays valid.
    static void Register(AnimatedProperty property);

    // `find` is GetComponent<T>() on the bound object.
    template <class T>
    static void Register(std::string name, int width,
                         void (*set)(T& component, const float* values)) {
        Register(AnimatedProperty{
            std::move(name), width,
            [](GameObject& object) -> Component* { return object.GetComponent<T>(); },
            [set](Component& component, const float* values) {
                set(static_cast<T&>(component), values);
            }});
    }

    // Null for an unknown name.
    static const AnimatedProperty* Find(std::string_view name);
};

}  // namespace Engine
