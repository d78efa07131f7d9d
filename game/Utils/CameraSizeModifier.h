#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Data {
class GameConfig;
}
namespace Engine {
class Camera;
class Canvas;
class Transform;
}  // namespace Engine

namespace Utils {

// Sizes the orthographic match camera for the level, widened on screens narrower than
// `targetRatio`, moves it back along its 45-degree line and scales the ground plane with it.
// With a HUD canvas, the board is centred in the band between the HUD's top and bottom bars,
// and the camera widens where that band is short (landscape screens).
class CameraSizeModifier : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> planeTransform;
    Engine::Ref<Engine::Camera> mainCamera;
    std::shared_ptr<const Data::GameConfig> config;
    float targetRatio = 0.0f;
    Engine::Ref<Engine::Canvas> hudCanvas;
    // Canvas units the HUD's bars take from the top and the bottom of the screen.
    float hudTop = 0.0f;
    float hudBottom = 0.0f;
    // The share of the screen's height the board may take before the camera widens for it.
    float boardShare = 0.6f;

    void Awake() override;

    void ChangeCameraSize(float value);

    // The camera's orthographic size; writing it sets the size alone (no widening, no move).
    float CameraSize() const;
    void SetCameraSize(float value);
    Engine::Camera* MainCamera() const { return mainCamera.Get(); }
    // Camera size over the configuration's base size, after the last ChangeCameraSize.
    float Scale() const { return _scale; }
    void SetScale(float value) { _scale = value; }

private:
    void UpdateRatio();
    // Screen pixels the bars take, top and bottom (0 without a HUD canvas).
    std::pair<float, float> HudPixels() const;

    float _currentRatioScale = 1.0f;
    float _scale = 1.0f;
};

}  // namespace Utils
