#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A full-screen camera. It looks along its transform's +z. Screen points are in pixels from
// the bottom-left corner, viewport points in [0, 1]; the z of either is the distance in front
// of the camera along its forward axis, in world units.
class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height, in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.192156866f, 0.301960796f, 0.470588237f, 0.0f};
    float depth = 0.0f;  // cameras draw in increasing depth

    // Screen width over height.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The first enabled camera, in creation order, whose object is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static const std::vector<Camera*>& allCameras() { return s_all; }

    // OpenGL conventions: clip z from -1 (near) to 1 (far).
    Matrix4x4 projectionMatrix() const;
    // Right-handed view space: the inverse of the camera's position and rotation (scale is
    // ignored) with z negated, so that the camera looks down -z there.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (its z is ignored), in world space.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*> s_all;
    bool _registered = false;
};

}  // namespace Engine
