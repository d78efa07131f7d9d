/*
 * Builds the camera's matrices, converts points between world, viewport and screen space, and
 * keeps the list of enabled cameras. Nothing is cached: each call reads the transform, the lens
 * fields and the current Screen size afresh. Screen conversions go through viewport space, and the
 * rays are built on the viewport conversions. OnEnable and OnDisable maintain the shared list that
 * main() searches.
 */
#include "engine/rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"

namespace Engine {

namespace {
// It is its own inverse, so the same matrix serves both view directions.
constexpr Matrix4x4 kFlipZ{{1.0f, 0.0f, 0.0f, 0.0f},
                           {0.0f, 1.0f, 0.0f, 0.0f},
                           {0.0f, 0.0f, -1.0f, 0.0f},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
}  // namespace

// _registered is left out on purpose: copied as true, it would make OnEnable return early and the
// copy would never enter s_all.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor),
      depth(other.depth) {}

Camera::~Camera() {
    // Covers destruction without a prior OnDisable, which would leave a dangling pointer in s_all.
    if (_registered) std::erase(s_all, this);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Camera* Camera::main() {
    for (Camera* camera : s_all)
        if (camera->IsAlive() && camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        // With size 5 on a 1080 by 1920 screen the aspect is 0.5625, so the view spans 2.8125
        // units to each side and 5 up and down.
        const float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // The flip applies first: a view point (0, 0, -d) becomes (0, 0, d), which lies d units along
    // the transform's forward axis.
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one) * kFlipZ;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of a product reverses its order, so here the flip comes last.
    return kFlipZ * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one).inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const float distance = -view.z;
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, distance};
    }
    // A point level with the camera has no perspective projection; the centre is returned instead
    // of dividing by zero.
    if (distance == 0.0f) return {0.5f, 0.5f, 0.0f};
    // Behind the camera (negative distance) the point mirrors, as a projection does.
    const float halfHeight = distance * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, distance};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const float distance = position.z;
    float halfHeight = orthographicSize;
    // The visible height grows with distance: at 60 degrees and distance 10 its half is about
    // 5.77.
    if (!orthographic) halfHeight = distance * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float halfWidth = halfHeight * aspect();
    // Undoes the mapping of WorldToViewportPoint: viewport x 0.75 becomes 0.5 * halfWidth.
    const Vector3 view((position.x * 2.0f - 1.0f) * halfWidth,
                       (position.y * 2.0f - 1.0f) * halfHeight, -distance);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    // Screen keeps both sizes at one or more, so these divisions are defined.
    return {position.x / static_cast<float>(pixelWidth()),
            position.y / static_cast<float>(pixelHeight()), position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    return {position.x * static_cast<float>(pixelWidth()),
            position.y * static_cast<float>(pixelHeight()), position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // The line from the eye through the near-plane point; nearClipPlane must not be 0, or both
    // points coincide and leave no direction.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::OnEnable() {
    if (_registered) return;
    // Sorting by instance ID puts a re-enabled camera back in its old place, so main() does not
    // depend on the order of enabling. The insert can invalidate iterators over allCameras().
    auto at = std::upper_bound(
        s_all.begin(), s_all.end(), this,
        [](const Camera* a, const Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    s_all.insert(at, this);
    _registered = true;
}

void Camera::OnDisable() {
    if (!_registered) return;
    std::erase(s_all, this);
    _registered = false;
}

}  // namespace Engine
