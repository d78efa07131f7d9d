#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// One hit of a ray or sphere cast. `collider` is valid until the object is destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace Engine
