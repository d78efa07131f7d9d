/*
 * Builds, copies and destroys the nodes of a scene, handing activation, scene membership and
 * lifetime to the single ObjectRegistry. Instantiate works in two passes inside a construction
 * scope: CopyHierarchy clones the tree while filling a table from originals to copies, then the
 * references logged on the way are redirected through that table. Naming and placement follow, and
 * only closing the outermost scope lets Awake and OnEnable run.
 */
#include "engine/core/GameObject.h"

#include <unordered_map>

#include "engine/base/Debug.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return ObjectRegistry::Instance().CreateObject(std::move(name), parent);
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent,
                                            std::unique_ptr<Transform> transform,
                                            unsigned callbacks, Component::CloneFn clone) {
    return ObjectRegistry::Instance().CreateObject(std::move(name), parent, std::move(transform),
                                                   callbacks, clone);
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    // The physics world keeps a copy of its colliders' layers.
    if (_transform) _transform->TellWatcher();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || !IsAlive()) return;
    _activeSelf = active;
    Transform* parent = _transform->parent();
    // The second argument says whether the surroundings are active: true for a root, otherwise the
    // parent's state in the hierarchy.
    ObjectRegistry::Instance().RefreshActive(*this,
                                             !parent || parent->gameObject().activeInHierarchy());
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, unsigned callbacks,
                                 Component::CloneFn clone) {
    Component& c = *component;
    c._gameObject = this;
    c._callbacks = callbacks;
    c._clone = clone;
    if (c.name().empty()) c.SetName(name());
    // Most objects carry a few components: room for four is taken at once, not grown to it.
    if (_components.empty()) _components.reserve(4);
    _components.push_back(std::move(component));
    ++_componentsVersion;
    _componentCallbacks |= callbacks;
    ++s_attachCount;
    // The first component attached becomes the transform through an unchecked cast, so it must be
    // one. This also puts the transform at index 0, which CopyHierarchy relies on.
    if (!_transform) _transform = static_cast<Transform*>(&c);
    auto& registry = ObjectRegistry::Instance();
    registry.Register(c);
    // On an inactive object the component is only registered here, not activated.
    if (_activeInHierarchy) registry.Activate(c);
}

void Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    ObjectRegistry::Instance().DestroyLater(*object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    ObjectRegistry::Instance().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // Moves the whole tree: passing a child keeps its root and siblings too.
    Transform* root = object->transform().root();
    ObjectRegistry::Instance().SetScene(root->gameObject(),
                                        &SceneManager::DontDestroyOnLoadScene());
}

namespace {

class CopyTable final : public Detail::RemapTable {
public:
    // Null means the original has no copy: it lies outside the copied hierarchy, or is a component
    // that could not be cloned.
    Object* Find(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
    std::unordered_map<Object*, Object*> map;
};

}  // namespace

// Copies one object and its children; components keep their order.
GameObject* ObjectRegistry::CopyHierarchy(const GameObject& source, Transform* parent,
                                          std::unordered_map<Object*, Object*>& map) {
    // The copy's transform is of the original's kind (a plain Transform has no copier).
    const Transform& st = source.transform();
    std::unique_ptr<Transform> transform(
        st._clone ? static_cast<Transform*>(st._clone(st).release()) : nullptr);
    // Without a cloned transform the object gets the default one; the local values are set below
    // either way.
    GameObject* copy = transform ? CreateObject(source.name(), parent, std::move(transform),
                                                st._callbacks, st._clone)
                                 : CreateObject(source.name(), parent);
    copy->SetLayer(source.layer());
    copy->SetTag(source.tag());
    copy->SetActive(source.activeSelf());
    // The const_cast only makes a lookup key; the original is not modified through it.
    map[const_cast<GameObject*>(&source)] = copy;

    Transform& ct = copy->transform();
    ct.SetLocalPosition(st.localPosition());
    ct.SetLocalRotation(st.localRotation());
    ct.SetLocalScale(st.localScale());
    map[const_cast<Transform*>(&st)] = &ct;

    const auto& components = source.components();
    // Starts at 1 because index 0 is the transform, already copied above.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& original = *components[i];
        if (!original.IsAlive()) continue;
        std::unique_ptr<Component> clone =
            original._clone ? original._clone(original) : std::unique_ptr<Component>();
        // Null when there is no clone function or the type is not copy constructible. The rest of
        // the object is still copied, and the table gets no entry for this component.
        if (!clone) {
            Debug::LogError(fmt::format("Instantiate: component {} of {} cannot be copied",
                                        DemangledTypeName(typeid(original).name()), source.name()));
            continue;
        }
        // Taken before the move below empties the unique_ptr; the table needs the address.
        Component* raw = clone.get();
        copy->AttachComponent(std::move(clone), original._callbacks, original._clone);
        map[const_cast<Component*>(&original)] = raw;
    }
    for (Transform* child : st.children())
        if (child->IsAlive()) CopyHierarchy(child->gameObject(), &ct, map);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (!original.IsAlive()) {
        Debug::LogError("Instantiate: the object to copy has been destroyed");
        return nullptr;
    }
    auto& registry = ObjectRegistry::Instance();
    registry.BeginConstruction();
    CopyTable table;
    std::vector<Detail::RefCopyRecord> copiedRefs;
    // Refs copied from here on are logged instead of being resolved at once, since a component may
    // refer to a child that is cloned later. The log is detached before the redirecting pass, so
    // it holds just the refs of this copy.
    Detail::SetRefCopyLog(&copiedRefs);
    // Copied as a root even when a parent is given; the parent is attached further down, once the
    // name and any world placement are set.
    GameObject* copy = registry.CopyHierarchy(original, nullptr, table.map);
    Detail::SetRefCopyLog(nullptr);
    for (const auto& record : copiedRefs) record.thunk(record.ref, table);

    copy->SetName(original.name() + "(Clone)");
    // The copied root starts with the original's local values. Take an original at local x = 1
    // under a parent at x = 10, without rotation or scale, so at world x = 11. With no new parent
    // the copy is placed at 11. Under a new parent at x = 5 it stays at 11 if worldPositionStays
    // is set; otherwise it keeps local x = 1 and lands at 6.
    if (parent) {
        if (worldPositionStays) {
            copy->transform().SetPosition(original.transform().position());
            copy->transform().SetRotation(original.transform().rotation());
        }
        copy->transform().SetParent(parent, worldPositionStays);
    } else {
        copy->transform().SetPosition(original.transform().position());
        copy->transform().SetRotation(original.transform().rotation());
    }
    registry.EndConstruction();
    return copy;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    auto& registry = ObjectRegistry::Instance();
    // This outer scope keeps the inner Instantiate from ending construction, so Awake sees the
    // position and rotation set below rather than the original's. It must be closed on a null copy
    // too, as the begin and end calls are paired.
    registry.BeginConstruction();
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) {
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
    }
    registry.EndConstruction();
    return copy;
}

ConstructionScope::ConstructionScope() {
    ObjectRegistry::Instance().BeginConstruction();
}
ConstructionScope::~ConstructionScope() {
    ObjectRegistry::Instance().EndConstruction();
}

namespace Detail {
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject& object) {
    return object.components();
}
const std::vector<Component*>& AllComponents() {
    return ObjectRegistry::Instance().components();
}
}  // namespace Detail

}  // namespace Engine
