/*
 * Keeps a table of named scene builders and swaps the active scene for a newly built one. Load
 * requests only join a queue; ProcessPendingLoads takes the front entry through its progress
 * steps, then hands the name to LoadSceneImmediate and runs the completion callbacks. All of it
 * works on one shared SceneState, and a name must be registered before a load of it is accepted.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"

namespace Engine {

namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
};

// Both scenes exist from the start, as the accessors dereference them without a check.
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad");
    std::vector<PendingLoad> pending;
};

// Constructed on first call, so registration works even during static initialisation.
SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

// Scans the objects of all scenes, so the cost grows with the whole registry.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : ObjectRegistry::Instance().objects())
        if (o->IsAlive() && o->scene() == this && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

// A callback added after completion runs at once, inside this call.
void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (_done) {
        callback();
    } else {
        _completed.push_back(std::move(callback));
    }
}

// Registering a name again replaces its builder.
void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return State().builders.count(name) > 0; }

Scene& SceneManager::GetActiveScene() { return *State().active; }

Scene& SceneManager::DontDestroyOnLoadScene() { return *State().dontDestroy; }

void SceneManager::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    // A plain load skips the progress frames.
    if (op) op->_progress = 0.9f;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError(fmt::format(
            "Scene '{}' couldn't be loaded because it has not been added to the build settings",
            name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    State().pending.push_back({name, op});
    return op;
}

void SceneManager::LoadSceneImmediate(const std::string& name) {
    auto& state = State();
    auto it = state.builders.find(name);
    if (it == state.builders.end()) {
        Debug::LogError(fmt::format("Scene '{}' is not registered", name));
        return;
    }
    auto& registry = ObjectRegistry::Instance();
    registry.DestroyScene(state.active.get());
    // The old scene object stays alive until its objects are swept.
    static std::vector<std::unique_ptr<Scene>> retired;
    retired.push_back(std::move(state.active));
    // The new scene becomes active before its builder runs, so GetActiveScene() inside the builder
    // returns it, with isLoaded() still false.
    state.active = std::make_unique<Scene>(name);
    {
        ConstructionScope scope;
        it->second();
    }
    state.active->_loaded = true;
    registry.Sweep();
    // Scenes are swept now; nothing refers to the retired ones any more.
    retired.clear();
}

void SceneManager::ProcessPendingLoads() {
    auto& state = State();
    if (state.pending.empty()) return;
    // One load at a time, in request order.
    PendingLoad& load = state.pending.front();
    // This copy keeps the operation alive once its queue entry is erased.
    auto op = load.operation;
    if (op->_progress < 0.9f) {
        // From 0, two calls give 0.45 and 0.9; the third builds the scene.
        op->_progress = std::min(0.9f, op->_progress + 0.45f);
        return;
    }
    // Copied because the erase invalidates `load`.
    std::string name = load.name;
    state.pending.erase(state.pending.begin());
    LoadSceneImmediate(name);
    op->_progress = 1.0f;
    op->_done = true;
    // Runs after _done is set, so a callback that calls OnCompleted again is served immediately
    // and leaves this list alone.
    auto callbacks = std::move(op->_completed);
    for (auto& cb : callbacks) cb();
}

// Operations dropped from the queue never become done, and their callbacks don't run.
void SceneManager::UnloadAll() {
    auto& state = State();
    state.pending.clear();
    ObjectRegistry::Instance().DestroyAll();
    state.active = std::make_unique<Scene>("Untitled");
    state.dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad");
}

void SceneManager::ClearRegistry() { State().builders.clear(); }

}  // namespace Engine
