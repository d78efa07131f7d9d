/*
 * Fits the orthographic camera to the screen's shape and to the space between the HUD bars, then
 * derives the camera's position and the ground plane's scale from that size. ChangeCameraSize does
 * the whole pass and reads the screen and the canvas afresh on each call, so it can be repeated
 * when they change. A missing camera or plane skips its own part.
 */
#include "game/Utils/CameraSizeModifier.h"

#include <fmt/format.h>

#include "engine/base/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/Data/GameConfig.h"

namespace Utils {

void CameraSizeModifier::Awake() {
    UpdateRatio();
}

void CameraSizeModifier::UpdateRatio() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // The visible width is proportional to size times ratio, so a narrow screen needs a larger
    // size to show as much: with a target of 0.5 and a ratio of 0.4 the scale is 1.25. Wider
    // screens keep 1.
    _currentRatioScale = ratio < targetRatio ? targetRatio / ratio : 1.0f;
    Engine::Debug::Log(fmt::format("Screen Size: {} : {}", width, height));
}

std::pair<float, float> CameraSizeModifier::HudPixels() const {
    auto* canvas = hudCanvas.Get();
    if (!canvas) return {0.0f, 0.0f};
    // Fitted before scaleFactor is read, so the factor belongs to the current screen.
    canvas->FitToScreen();
    const float scale = canvas->scaleFactor();
    return {hudTop * scale, hudBottom * scale};
}

void CameraSizeModifier::ChangeCameraSize(float value) {
    UpdateRatio();
    float size = value * _currentRatioScale;
    const float baseX = config ? config->cameraBasePosition.x : 0.0f;
    const auto [top, bottom] = HudPixels();
    const float height = static_cast<float>(Engine::Screen::height());
    const float band = height - top - bottom;
    // On a 1000-pixel screen with 500 pixels of bars, the band is 500 but a share of 0.6 asks for
    // 600, so the size grows by 1.2.
    if (band > 0.0f && band < boardShare * height) size *= boardShare * height / band;
    if (auto* camera = mainCamera.Get()) {
        camera->orthographicSize = size;
        Engine::Vector3 at(baseX, size, -size);
        // Down along the camera's up by half the bars' difference: the board rises to the
        // band's middle.
        if (height > 0.0f && band > 0.0f) {
            // Orthographic size is half the visible height: size 10 on 1000 pixels gives 0.02
            // units per pixel. Bars of 100 above and 300 below then move the camera down by 0.5 *
            // 200 * 0.02 = 2 units.
            const float worldPerPixel = 2.0f * size / height;
            at = at - camera->transform().up() * (0.5f * (bottom - top) * worldPerPixel);
        }
        camera->transform().SetPosition(at);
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
