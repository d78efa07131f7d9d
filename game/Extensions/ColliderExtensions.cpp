#include "game/Extensions/ColliderExtensions.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"

namespace Extensions {

using Engine::Mathf;
using Engine::Vector3;

namespace {

bool IsAvailable(const std::vector<BoxDirection>& directions, BoxDirection direction) {
    return std::find(directions.begin(), directions.end(), direction) != directions.end();
}

// An x face wins at a vertical edge only when the body moves against it and that side is open.
bool PrefersXFace(const Vector3& dirVector, const Vector3& faceNormal, BoxDirection side,
                  const std::vector<BoxDirection>& availableDirections) {
    return Vector3::Angle(dirVector, faceNormal) > 90.0f && IsAvailable(availableDirections, side);
}

Vector3 BoxLocalNormal(const Vector3& s, const Vector3& p, const Vector3& dirVector,
                       const std::vector<BoxDirection>& availableDirections) {
    const Vector3 right(1.0f, 0.0f, 0.0f);
    const Vector3 left(-1.0f, 0.0f, 0.0f);
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    const Vector3 back(0.0f, 0.0f, -1.0f);

    // The faces are tried in a fixed order: +x (its edges with +z, then -z, first), -x (its
    // edges with -z, then +z, first), -y, +y, +z, -z. A face is only tested once the ones
    // before it missed.
    const bool xP = Mathf::Approximately(p.x, s.x / 2.0f);
    const bool xN = !xP && Mathf::Approximately(p.x, -s.x / 2.0f);
    if (xP || xN) {
        const bool zP = Mathf::Approximately(p.z, s.z / 2.0f);
        const bool zN = Mathf::Approximately(p.z, -s.z / 2.0f);
        if (xP) {
            if (zP)
                return PrefersXFace(dirVector, right, BoxDirection::Right, availableDirections)
                           ? right
                           : forward;
            if (zN)
                return PrefersXFace(dirVector, right, BoxDirection::Right, availableDirections)
                           ? right
                           : back;
            return right;
        }
        if (zN)
            return PrefersXFace(dirVector, left, BoxDirection::Left, availableDirections) ? left
                                                                                          : back;
        if (zP)
            return PrefersXFace(dirVector, left, BoxDirection::Left, availableDirections) ? left
                                                                                          : forward;
        return left;
    }
    if (Mathf::Approximately(p.y, -s.y / 2.0f)) return Vector3(0.0f, -1.0f, 0.0f);
    if (Mathf::Approximately(p.y, s.y / 2.0f)) return Vector3(0.0f, 1.0f, 0.0f);
    if (Mathf::Approximately(p.z, s.z / 2.0f)) return forward;
    if (Mathf::Approximately(p.z, -s.z / 2.0f)) return back;
    return Vector3::zero;
}

// dynamic_cast's answer for a final collider kind, from an exact type test (runs on every
// bounce).
template <class T>
const T* As(const Engine::Collider& collider) {
    static_assert(std::is_final_v<T>);
    return &typeid(collider) == &typeid(T) ? static_cast<const T*>(&collider) : nullptr;
}

// The class name without its namespace, as the log line names it ("CapsuleCollider").
std::string ShortTypeName(const Engine::Collider& collider) {
    std::string name = Engine::DemangledTypeName(typeid(collider).name());
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Vector3 ColliderExtensions::NormalAtPoint(const Engine::Collider& collider,
                                          const Vector3& dirVector, const Vector3& point,
                                          const std::vector<BoxDirection>& availableDirections) {
    const Engine::Transform& transform = collider.transform();
    if (const auto* box = As<Engine::BoxCollider>(collider)) {
        // Centred on the transform's origin: the box's centre offset is deliberately ignored.
        const Vector3 local = box->LocalPoint(point);
        const Vector3 normal = BoxLocalNormal(box->size(), local, dirVector, availableDirections);
        return transform.TransformVector(normal).normalized();
    }
    if (As<Engine::SphereCollider>(collider)) {
        const Vector3 local = transform.InverseTransformPoint(point);
        return transform.TransformVector(local).normalized();
    }
    Engine::Debug::LogError("Can't find a normal for " + ShortTypeName(collider));
    return Vector3::zero;
}

}  // namespace Extensions
