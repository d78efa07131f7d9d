#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"

namespace Engine {

// Owns every GameObject and drives the component callbacks. Internal to the engine: the game
// talks to GameObject, Component and the free lifetime functions.
class ObjectRegistry {
public:
    static ObjectRegistry& Instance();

    // Frame phases, called by the runtime.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    // Destroys what is due (end of frame, or delayed and now due in scaled time).
    void ProcessDestroys();
    // Frees the memory of destroyed objects; only at the end of a frame.
    void Sweep();
    // Shutdown: destroys everything with callbacks, then frees it.
    void DestroyAll();

    // Destroys every root object of a scene (scene change).
    void DestroyScene(const Scene* scene);

    // Calls a component callback; an exception (a dead Ref, say) is logged and play goes on.
    template <class Fn>
    static void Invoke(Component& component, Fn&& fn) noexcept;

    const std::vector<Component*>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    std::size_t LiveObjectCount() const;

    // Lifecycle entry points used by GameObject and Component.
    GameObject* CreateObject(std::string name, Transform* parent);
    // With a transform of a derived kind, attached first.
    GameObject* CreateObject(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform, unsigned callbacks,
                             Component::CloneFn clone);
    void Register(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void RefreshActive(GameObject& object, bool parentActive);
    void DestroyNow(Object& object);
    void DestroyLater(Object& object, float delaySeconds);
    void SetScene(GameObject& root, Scene* scene);

    // Copies an object and its children (components in order), recording original -> copy.
    GameObject* CopyHierarchy(const GameObject& source, Transform* parent,
                              std::unordered_map<Object*, Object*>& map);

    void BeginConstruction();
    void EndConstruction();
    bool constructing() const { return _constructionDepth > 0; }

private:
    template <class Fn>
    static void RunList(std::vector<Component*>& list, Fn fn);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;
    std::vector<Component*> _updaters;
    std::vector<Component*> _fixedUpdaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Component*> _pendingStarts;
    std::vector<Ref<Object>> _destroyAtEndOfFrame;
    struct Delayed {
        Ref<Object> object;
        double dueTime;
        std::uint64_t sequence;
    };
    std::vector<Delayed> _delayed;
    std::uint64_t _delayedSequence = 0;
    std::vector<Ref<GameObject>> _constructed;
    int _constructionDepth = 0;
    std::uint64_t _nextOrder = 1;
    bool _needsSweep = false;
    // What the next sweep has to look at: the callback lists of the components destroyed since
    // the last one, and the living objects that lost a component.
    unsigned _deadCallbacks = 0;
    std::vector<GameObject*> _lostComponents;
    // The lists are in creation order; nothing before the oldest of the components (objects)
    // destroyed since the last sweep can be dead, so the sweep starts there.
    std::uint64_t _oldestDeadComponent = UINT64_MAX;
    std::uint64_t _oldestDeadObject = UINT64_MAX;
    std::uint64_t _nextObjectOrder = 1;
};

template <class Fn>
void ObjectRegistry::Invoke(Component& component, Fn&& fn) noexcept {
    try {
        fn(component);
    } catch (const MissingReferenceException& e) {
        Debug::LogError(fmt::format("MissingReferenceException: {}", e.what()));
    } catch (const std::exception& e) {
        Debug::LogError(
            fmt::format("Exception in {}: {}", component.gameObject().name(), e.what()));
    } catch (...) {
        Debug::LogError(fmt::format("Unknown exception in {}", component.gameObject().name()));
    }
}

}  // namespace Engine
