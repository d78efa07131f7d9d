/*
 * Keeps the game objects and takes their components from Awake to OnDestroy. Activate runs Awake
 * and OnEnable and queues a component for Start; each update phase first empties that queue, which
 * files components into the update lists, then walks its own list. Destruction has two steps:
 * ProcessDestroys runs the callbacks and marks objects dead, and Sweep later drops the raw
 * pointers and frees the memory. Between the two, dead objects are still in the lists, so loops
 * here test IsAlive or go through Refs. Sweep must not run while a list is being walked.
 */
#include "engine/core/ObjectRegistry.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

ObjectRegistry& ObjectRegistry::Instance() {
    static ObjectRegistry registry;
    return registry;
}

// Destroyed objects stay in _objects until the next Sweep, so the size of the list would count too
// many.
std::size_t ObjectRegistry::LiveObjectCount() const {
    std::size_t n = 0;
    for (const auto& o : _objects) n += o->IsAlive();
    return n;
}

GameObject* ObjectRegistry::CreateObject(std::string name, Transform* parent) {
    return CreateObject(std::move(name), parent, std::make_unique<Transform>(),
                        Detail::CallbackFlagsOf<Transform>(), &Detail::CloneComponent<Transform>);
}

GameObject* ObjectRegistry::CreateObject(std::string name, Transform* parent,
                                         std::unique_ptr<Transform> transform, unsigned callbacks,
                                         Component::CloneFn clone) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = object.get();
    // Numbers only grow and objects are only appended, so _objects stays sorted by _order; the
    // binary search in Sweep depends on it.
    go->_order = _nextObjectOrder++;
    _objects.push_back(std::move(object));
    go->_scene = parent ? parent->gameObject().scene() : &SceneManager::GetActiveScene();
    go->_activeInHierarchy = !parent || parent->gameObject().activeInHierarchy();
    // Activate does nothing during construction, so the object is noted here for EndConstruction
    // to wake.
    if (_constructionDepth > 0) _constructed.emplace_back(go);
    go->AttachComponent(std::move(transform), callbacks, clone);
    if (parent) {
        go->_transform->_parent = parent;
        parent->_children.push_back(go->_transform);
        parent->_childrenMoved = parent->_childrenMarked = false;
        go->_transform->MarkDirty();
    }
    return go;
}

// The order number is given together with the append, which keeps _components sorted for Sweep and
// gives the update lists their calling order.
void ObjectRegistry::Register(Component& component) {
    component._order = _nextOrder++;
    _components.push_back(&component);
    if (_constructionDepth > 0) _constructed.emplace_back(&component.gameObject());
}

void ObjectRegistry::Activate(Component& c) {
    if (_constructionDepth > 0 || !c.IsAlive()) return;
    if (!c._awoken) {
        // Set before the call, so that an Awake which leads back here cannot run Awake a second
        // time.
        c._awoken = true;
        Invoke(c, [](Component& x) { x.Awake(); });
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (!c.IsAlive() || !c._enabled || c._onEnableCalled || !c.gameObject().activeInHierarchy())
        return;
    c._onEnableCalled = true;
    Invoke(c, [](Component& x) { x.OnEnable(); });
    // A component switched off and on again before its Start is queued twice; RunPendingStarts
    // skips the second entry because _started is set by then.
    if (!c._started) _pendingStarts.push_back(&c);
}

// OnDisable runs only to match an earlier OnEnable. The flag is cleared before the call, so a
// handler that deactivates the component again does not repeat it.
void ObjectRegistry::Deactivate(Component& c) {
    if (!c._onEnableCalled) return;
    c._onEnableCalled = false;
    Invoke(c, [](Component& x) { x.OnDisable(); });
}

void ObjectRegistry::RefreshActive(GameObject& object, bool parentActive) {
    bool now = parentActive && object._activeSelf;
    // Children derive their state from this one, so when it has not changed the whole subtree
    // below can be left alone.
    if (now == object._activeInHierarchy) return;
    object._activeInHierarchy = now;
    // Components added by a callback here are handled by AttachComponent itself.
    std::size_t count = object._components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *object._components[i];
        if (!c.IsAlive()) continue;
        if (now) {
            Activate(c);
        } else {
            Deactivate(c);
        }
        // The nested call that flipped the state has already dealt with the components and
        // children, so going on would apply a stale value.
        if (object._activeInHierarchy != now) return;  // a callback flipped it back
    }
    auto children = object._transform->children();
    for (Transform* child : children)
        if (child->IsAlive()) RefreshActive(child->gameObject(), object._activeInHierarchy);
}

void ObjectRegistry::SetScene(GameObject& root, Scene* scene) {
    root._scene = scene;
    for (Transform* child : root._transform->children()) SetScene(child->gameObject(), scene);
}

void ObjectRegistry::BeginConstruction() {
    ++_constructionDepth;
}

void ObjectRegistry::EndConstruction() {
    // Scopes nest: with depth 2 the inner call only lowers it to 1, and the outer one reaches 0
    // and wakes everything.
    if (--_constructionDepth > 0) return;
    // Awake/OnEnable for all that was built, in creation order.
    auto built = std::move(_constructed);
    // Callbacks below may open a new construction scope that fills _constructed again, so the loop
    // walks its own list. An object appears in it once for itself and once for each component
    // registered during construction; the flags in Activate make the repeats harmless.
    _constructed.clear();
    for (auto& ref : built) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        std::size_t count = go->_components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *go->_components[i];
            if (c.IsAlive() && go->activeInHierarchy()) Activate(c);
        }
    }
}

void ObjectRegistry::RunPendingStarts() {
    // The update lists hold started components only, in creation order: one that never starts
    // (on an object kept inactive) costs the frame nothing.
    const auto enlist = [](std::vector<Component*>& list, Component* c) {
        // Usually the newcomer is the youngest and goes at the end. One that starts late is put in
        // its place: order 5 joining a list of 3 and 7 lands between them.
        if (list.empty() || list.back()->_order < c->_order) {
            list.push_back(c);
            return;
        }
        list.insert(std::upper_bound(
                        list.begin(), list.end(), c->_order,
                        [](std::uint64_t order, const Component* x) { return order < x->_order; }),
                    c);
    };
    // Start may create components whose Start is due too: run until none is left.
    std::size_t i = 0;
    // The loop goes by index and reads the size afresh, because Start may append to the queue and
    // move its storage.
    while (i < _pendingStarts.size()) {
        Component* c = _pendingStarts[i++];
        // An inactive component is dropped from the queue, not kept waiting. Deactivate cleared
        // its _onEnableCalled, so the next Activate queues it again.
        if (!c->IsAlive() || c->_started || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        // Listed before Start runs, and the phases call this function before walking their list,
        // so a component gets its first update in the same phase as its Start.
        if (c->_callbacks & kHasUpdate) enlist(_updaters, c);
        if (c->_callbacks & kHasFixedUpdate) enlist(_fixedUpdaters, c);
        if (c->_callbacks & kHasLateUpdate) enlist(_lateUpdaters, c);
        Invoke(*c, [](Component& x) { x.Start(); });
    }
    _pendingStarts.clear();
}

template <class Fn>
void ObjectRegistry::RunList(std::vector<Component*>& list, Fn fn) {
    // Components created during this pass wait for the next one (they join a list at their
    // start); the list's components have all started.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->isActiveAndEnabled()) continue;
        Invoke(*c, fn);
    }
}

void ObjectRegistry::RunFixedUpdate() {
    RunPendingStarts();
    RunList(_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
}

void ObjectRegistry::RunUpdate() {
    RunPendingStarts();
    RunList(_updaters, [](Component& c) { c.Update(); });
}

void ObjectRegistry::RunLateUpdate() {
    RunPendingStarts();
    RunList(_lateUpdaters, [](Component& c) { c.LateUpdate(); });
}

void ObjectRegistry::SendApplicationPause(bool paused) {
    // The count is taken first, so components created by a handler do not get this message.
    std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        Invoke(*c, [paused](Component& x) { x.OnApplicationPause(paused); });
    }
}

void ObjectRegistry::DestroyLater(Object& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        _destroyAtEndOfFrame.emplace_back(&object);
    } else {
        // The due time is fixed now, from the current scaled time. The sequence number settles
        // ties, so equal due times are destroyed in the order of the calls.
        _delayed.push_back({Ref<Object>(&object), Time::time() + delaySeconds, _delayedSequence++});
    }
}

void ObjectRegistry::ProcessDestroys() {
    // Destroy calls made by OnDestroy handlers run in the same pass.
    for (std::size_t i = 0; i < _destroyAtEndOfFrame.size(); ++i) {
        // The Ref reads null when an earlier entry already destroyed the object, so duplicates in
        // the queue do no harm.
        if (Object* o = _destroyAtEndOfFrame[i].Get()) DestroyNow(*o);
    }
    _destroyAtEndOfFrame.clear();

    if (_delayed.empty()) return;
    double now = Time::time();
    // An entry due exactly now does not wait: at time 10.0, one due at 10.0 is destroyed and one
    // due at 10.5 stays.
    const auto waits = [now](const Delayed& d) { return d.dueTime > now; };
    // Most frames none is due yet: the list is only read, without the partition's buffer.
    if (std::all_of(_delayed.begin(), _delayed.end(), waits)) return;
    std::vector<Delayed> due;
    auto split = std::stable_partition(_delayed.begin(), _delayed.end(), waits);
    // The due entries leave _delayed before any callback runs, since an OnDestroy handler may add
    // to that list. A Destroy without delay made from here on waits for the next ProcessDestroys.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(_delayed.end()));
    _delayed.erase(split, _delayed.end());
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.sequence < b.sequence;
    });
    for (auto& d : due)
        if (Object* o = d.object.Get()) DestroyNow(*o);
}

void ObjectRegistry::DestroyNow(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        // A GameObject's own transform is refused, because the code here reaches parent and
        // children through it for as long as the object exists.
        if (dynamic_cast<Transform*>(c) == &c->gameObject().transform()) {
            Debug::LogError(
                "Destroying the Transform component is not permitted; destroy the "
                "GameObject instead");
            return;
        }
        DestroyComponentNow(*c);
    }
}

void ObjectRegistry::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root._transform->children())
        if (child->IsAlive()) CollectSubtree(child->gameObject(), out);
}

// Works in three rounds over the whole subtree: OnDisable, then OnDestroy, then marking as
// destroyed. Refs between the doomed objects therefore still resolve while the first OnDestroy
// handlers run.
void ObjectRegistry::DestroyGameObjectNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Mark first so that callbacks see the whole hierarchy as going away and no Destroy
    // from a handler reaches it twice.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (GameObject* go : subtree) {
        // Cleared before the OnDisable calls, so Activate will not send OnEnable to a component
        // that a handler tries to switch back on.
        go->_activeInHierarchy = false;
        for (auto& c : go->_components)
            if (c->IsAlive()) Deactivate(*c);
    }
    for (GameObject* go : subtree)
        for (auto& c : go->_components)
            if (c->IsAlive() && c->_awoken) Invoke(*c, [](Component& x) { x.OnDestroy(); });
    for (auto& ref : refs) {
        // Null when a handler has already destroyed this object in a nested call.
        GameObject* go = ref.Get();
        if (!go) continue;
        for (auto& c : go->_components) {
            _deadCallbacks |= c->_callbacks;
            _oldestDeadComponent = std::min(_oldestDeadComponent, c->_order);
            c->MarkDestroyed();
        }
        _oldestDeadObject = std::min(_oldestDeadObject, go->_order);
        go->MarkDestroyed();
    }
    // Only the top object is unlinked, from a parent that lives on. Links inside the subtree can
    // stay, as both ends are freed together.
    if (Transform* parent = object._transform->parent()) {
        parent->RemoveChild(object._transform);
        object._transform->_parent = nullptr;
    }
    _needsSweep = true;
}

void ObjectRegistry::DestroyComponentNow(Component& component) {
    Deactivate(component);
    // Checked again because the OnDisable handler may itself have destroyed the component. One
    // that never had Awake gets no OnDestroy.
    if (component.IsAlive() && component._awoken)
        Invoke(component, [](Component& x) { x.OnDestroy(); });
    _deadCallbacks |= component._callbacks;
    _oldestDeadComponent = std::min(_oldestDeadComponent, component._order);
    component.MarkDestroyed();
    ++component.gameObject()._componentsVersion;
    _lostComponents.push_back(&component.gameObject());
    _needsSweep = true;
}

// The order matters: raw pointers leave the callback lists first, then dead components of living
// objects are freed, and whole objects go last, so no list is read after its components are gone.
void ObjectRegistry::Sweep() {
    if (!_needsSweep) return;
    _needsSweep = false;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    auto sweep = [&dead](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    };
    // A list holds only components with its callback; without a dead one it is left alone.
    // The full list is long, and its dead are mostly young: it is swept from the oldest one.
    const auto firstDead =
        std::lower_bound(_components.begin(), _components.end(), _oldestDeadComponent,
                         [](const Component* c, std::uint64_t order) { return c->_order < order; });
    // With orders 2, 5, 9, 12 and the oldest dead being 9, the scan starts at the third entry.
    _components.erase(std::remove_if(firstDead, _components.end(), dead), _components.end());
    // The largest value means none dead: the search then ends at the end of the list and nothing
    // is scanned.
    _oldestDeadComponent = UINT64_MAX;
    if (_deadCallbacks & kHasUpdate) sweep(_updaters);
    if (_deadCallbacks & kHasFixedUpdate) sweep(_fixedUpdaters);
    if (_deadCallbacks & kHasLateUpdate) sweep(_lateUpdaters);
    sweep(_pendingStarts);
    _deadCallbacks = 0;
    // Only an object that lost a component on its own, and lives on, keeps dead components.
    std::vector<GameObject*> lost = std::move(_lostComponents);
    _lostComponents.clear();
    for (GameObject* o : lost) {
        // Still readable even if dead, because objects are freed only further down; a dead one
        // takes its components with it.
        if (!o->IsAlive()) continue;
        auto& comps = o->_components;
        auto end =
            std::remove_if(comps.begin(), comps.end(),
                           [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
        if (end == comps.end()) continue;
        comps.erase(end, comps.end());
        // Flags cannot be subtracted, since another component may share one, so the union is
        // rebuilt from the survivors.
        o->_componentCallbacks = 0;
        for (const auto& c : comps) o->_componentCallbacks |= c->callbackFlags();
    }
    const auto firstDeadObject =
        std::lower_bound(_objects.begin(), _objects.end(), _oldestDeadObject,
                         [](const std::unique_ptr<GameObject>& o, std::uint64_t order) {
                             return o->_order < order;
                         });
    _objects.erase(
        std::remove_if(firstDeadObject, _objects.end(),
                       [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
        _objects.end());
    _oldestDeadObject = UINT64_MAX;
}

void ObjectRegistry::DestroyScene(const Scene* scene) {
    // Roots are collected as Refs first: handlers may create objects, which can move the storage
    // of _objects, or destroy another root in the list.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : _objects)
        if (o->IsAlive() && o->_scene == scene && !o->_transform->parent())
            roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* go = r.Get()) DestroyGameObjectNow(*go);
}

void ObjectRegistry::DestroyAll() {
    // OnDestroy handlers may create new objects, so the roots are gathered again until none is
    // left. The limit of 8 passes stops handlers that create objects endlessly.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : _objects)
            if (o->IsAlive() && !o->_transform->parent()) roots.emplace_back(o.get());
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* go = r.Get()) DestroyGameObjectNow(*go);
    }
    _destroyAtEndOfFrame.clear();
    _delayed.clear();
    _constructed.clear();
    _pendingStarts.clear();
    _needsSweep = true;
    Sweep();
}

}  // namespace Engine
