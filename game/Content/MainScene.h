#pragma once

namespace Content {

// The match scene: the controller with its containers and templates, the HUD, input, camera,
// ads, and the services that outlive scene loads.
class MainScene {
public:
    static constexpr const char* Name = "Main Scene";

    // Builds the scene into the active one (SceneManager calls it on a load).
    static void Build();
};

// Names the game's physics layers and registers its scenes with Engine::SceneManager.
void RegisterScenes();

}  // namespace Content
