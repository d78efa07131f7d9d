#include "game/Utils/CameraSizeModifier.h"

#include <fmt/format.h>

#include "engine/base/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"
#include "game/Data/GameConfig.h"

namespace Utils {

void CameraSizeModifier::Awake() {
    UpdateRatio();
}

void CameraSizeModifier::UpdateRatio() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    _currentRatioScale = ratio < targetRatio ? targetRatio / ratio : 1.0f;
    Engine::Debug::Log(fmt::format("Screen Size: {} : {}", width, height));
}

void CameraSizeModifier::ChangeCameraSize(float value) {
    UpdateRatio();
    const float size = value * _currentRatioScale;
    const float baseX = config ? config->cameraBasePosition.x : 0.0f;
    if (auto* camera = mainCamera.Get()) {
        camera->orthographicSize = size;
        camera->transform().SetPosition(Engine::Vector3(baseX, size, -size));
    }
    const float baseSize = config ? config->cameraBaseSize : 0.0f;
    _scale = size / baseSize;
    if (auto* plane = planeTransform.Get()) {
        const float planeX = config ? config->planeBaseSizeX : 0.0f;
        const float planeZ = config ? config->planeBaseSizeZ : 0.0f;
        plane->SetLocalScale(Engine::Vector3(_scale * planeX, 1.0f, _scale * planeZ));
    }
}

float CameraSizeModifier::CameraSize() const {
    const auto* camera = mainCamera.Get();
    return camera ? camera->orthographicSize : 0.0f;
}

void CameraSizeModifier::SetCameraSize(float value) {
    if (auto* camera = mainCamera.Get()) camera->orthographicSize = value;
}

}  // namespace Utils
