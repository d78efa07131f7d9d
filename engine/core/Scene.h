#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    // Root objects of this scene in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    std::string _name;
    bool _loaded = false;
};

// Progress of an asynchronous scene load: progress runs from 0 to 1, isDone at the end.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // Called once the new scene is built and active.
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    float _progress = 0.0f;
    bool _done = false;
    std::vector<std::function<void()>> _completed;
};

// Scenes are built by registered builder functions by name.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    static Scene& GetActiveScene();
    // The scene that holds objects marked DontDestroyOnLoad.
    static Scene& DontDestroyOnLoadScene();

    // Replaces the current scene at the end of this frame.
    static void LoadScene(const std::string& name);
    // Replaces the current scene over a few frames, reporting progress.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Runtime hook: advances pending loads (end-of-frame work).
    static void ProcessPendingLoads();
    // Builds a scene now; for start-up and tests.
    static void LoadSceneImmediate(const std::string& name);
    // Destroys every scene (runtime shutdown) and forgets pending loads; builders stay.
    static void UnloadAll();
    static void ClearRegistry();
};

}  // namespace Engine
