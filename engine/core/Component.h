#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// What a component type overrides, found at compile time so the loop only visits real updaters.
enum CallbackFlags : unsigned {
    kHasUpdate = 1u << 0,
    kHasFixedUpdate = 1u << 1,
    kHasLateUpdate = 1u << 2,
    // One flag per physics callback: most listeners want only one or two of them, and the
    // stays come every step.
    kHasCollisionEnter = 1u << 3,
    kHasCollisionStay = 1u << 4,
    kHasCollisionExit = 1u << 5,
    kHasTriggerEnter = 1u << 6,
    kHasTriggerStay = 1u << 7,
    kHasTriggerExit = 1u << 8,
};

// A behaviour attached to a GameObject. Callbacks follow the original engine's order:
// Awake when first active, OnEnable/OnDisable with activation, Start before the first update.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    // What this component's type overrides (CallbackFlags); lets dispatchers skip the rest.
    unsigned callbackFlags() const { return _callbacks; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy (defined in GameObject.h).
    inline bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    Component() = default;
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}

private:
    friend class GameObject;
    friend class ObjectRegistry;

    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    GameObject* _gameObject = nullptr;
    CloneFn _clone = nullptr;
    unsigned _callbacks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable is still owed
    std::uint64_t _order = 0;      // creation order: the order of every callback list
};

namespace Detail {
// The components of a GameObject, for templates that cannot see GameObject's definition.
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject& object);

template <class T>
constexpr unsigned CallbackFlagsOf() {
    unsigned flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        flags |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        flags |= kHasLateUpdate;
    using CollisionFn = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionFn>)
        flags |= kHasCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionFn>)
        flags |= kHasCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionFn>)
        flags |= kHasCollisionExit;
    using TriggerFn = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn>)
        flags |= kHasTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn>) flags |= kHasTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>) flags |= kHasTriggerExit;
    return flags;
}
}  // namespace Detail

namespace Detail {
// dynamic_cast, or for a final type the much cheaper exact type test (lookups by type run on
// every contact). Everything is linked into one executable, where each type has exactly one
// type_info object: comparing addresses is exact and spares type_info's name comparison.
template <class T>
T* As(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return &typeid(*component) == &typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}
}  // namespace Detail

template <class T>
T* Component::GetComponent() const {
    for (const auto& c : Detail::ComponentsOf(*_gameObject))
        if (c->IsAlive())
            if (auto* t = Detail::As<T>(c.get())) return t;
    return nullptr;
}

}  // namespace Engine
