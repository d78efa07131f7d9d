#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

// A named node of a scene: a Transform, further components, an active flag and a layer.
class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a transform of a derived kind (an interface element's RectTransform).
    template <class T>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // This object first, then its children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Advances whenever a component is added or one is destroyed: caches of the component list
    // (the physics dispatch keeps one) compare it.
    std::uint64_t componentsVersion() const { return _componentsVersion; }
    // The callbacks any of its components has (Component::callbackFlags() of each, or'ed): a
    // dispatcher asks this before walking the list. May still include a destroyed component's
    // until the end of the frame.
    unsigned componentCallbacks() const { return _componentCallbacks; }
    // Advances whenever any object gains a component: a cache of componentCallbacks() taken at
    // one count holds while the count stays.
    static std::uint64_t attachCount() { return s_attachCount; }

private:
    friend class ObjectRegistry;
    friend class Component;
    friend class Transform;

    explicit GameObject(std::string name);
    static GameObject* CreateWithTransform(std::string name, Transform* parent,
                                           std::unique_ptr<Transform> transform, unsigned callbacks,
                                           Component::CloneFn clone);
    void AttachComponent(std::unique_ptr<Component> component, unsigned callbacks,
                         Component::CloneFn clone);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    static inline std::uint64_t s_attachCount = 0;
    std::uint64_t _componentsVersion = 0;
    std::uint64_t _order = 0;  // creation order, as in the registry's list of objects
    unsigned _componentCallbacks = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
};

inline bool Component::isActiveAndEnabled() const {
    return _enabled && IsAlive() && _gameObject->activeInHierarchy();
}

// --- Lifetime -------------------------------------------------------------------------------

// At the end of the frame; with a delay, after that many seconds of scaled time.
void Destroy(Object* object, float delaySeconds = 0.0f);
void DestroyImmediate(Object* object);
// Keeps a root object (and its hierarchy) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Copies a live object with all its components and children; Refs inside the copied
// hierarchy are pointed at the copies. Awake/OnEnable run once the whole copy exists.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Defers Awake/OnEnable of everything created inside it until the outermost scope ends, so
// that builders can set authored fields first (as a template's values exist before Awake).
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

namespace Detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(source)));
    } else {
        return nullptr;
    }
}
const std::vector<Component*>& AllComponents();
}  // namespace Detail

// --- Template definitions -------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = component.get();
    AttachComponent(std::move(component), Detail::CallbackFlagsOf<T>(), &Detail::CloneComponent<T>);
    return raw;
}

template <class T>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, T>, "CreateWith needs a kind of Transform");
    return CreateWithTransform(std::move(name), parent, std::unique_ptr<Transform>(new T()),
                               Detail::CallbackFlagsOf<T>(), &Detail::CloneComponent<T>);
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (c->IsAlive())
            if (auto* t = Detail::As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (c->IsAlive())
            if (auto* t = Detail::As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return;
    for (const auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (auto* t = Detail::As<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : _transform->children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = _transform; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Instantiate(const T& component, Transform* parent, bool worldPositionStays) {
    // Components are copied in order, so the copy sits at the same index.
    const GameObject& source = component.gameObject();
    GameObject* copy = Instantiate(source, parent, worldPositionStays);
    if (!copy) return nullptr;
    const auto& from = source.components();
    const auto& to = copy->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == &component) return dynamic_cast<T*>(to[i].get());
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : Detail::AllComponents()) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (Component* c : Detail::AllComponents()) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

}  // namespace Engine
