#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Data {
class GameConfig;
}
namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Utils {

// Sizes the orthographic match camera for the level, widened on screens narrower than
// `targetRatio`, moves it back along its 45-degree line and scales the ground plane with it.
class CameraSizeModifier : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> planeTransform;
    Engine::Ref<Engine::Camera> mainCamera;
    std::shared_ptr<const Data::GameConfig> config;
    float targetRatio = 0.0f;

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

    float _currentRatioScale = 1.0f;
    float _scale = 1.0f;
};

}  // namespace Utils
