#pragma once

#include <string>

namespace Engine {
class Camera;
}

namespace Content {

// The match scene: the controller with its containers and templates, the HUD, input, camera,
// ads, and the services that outlive scene loads.
class MainScene {
public:
    static constexpr const char* Name = "Main Scene";

    // Builds the scene into the active one (SceneManager calls it on a load). Without a
    // readable GameConfig.json it builds no match at all: every price would be 0.
    static void Build();

    // Why no match can start: GameConfig.json or Templates.json cannot be loaded (the message
    // names the file and the field). Empty when both load. The programs ask before starting.
    static std::string StartupProblem();

    // Whether the scene carries the ads service (on unless a run turns it off): the match
    // itself plays alike either way.
    static void SetAdsEnabled(bool enabled) { s_adsEnabled = enabled; }
    static bool AdsEnabled() { return s_adsEnabled; }

private:
    static inline bool s_adsEnabled = true;
};

// The game's "Main Camera": orthographic, looking down at the board along the 45-degree line the
// camera sizing moves it on.
Engine::Camera* CreateMainCamera(float orthographicSize);

// Names the game's physics layers and registers its scenes with Engine::SceneManager.
void RegisterScenes();

}  // namespace Content
