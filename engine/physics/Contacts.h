#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact as seen by the receiving side: the point lies on the surface of the
// other collider, the normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;  // negative while the shapes interpenetrate
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives. The pointers describe the other side and are valid for
// the duration of the callback; keep a Ref to hold on to anything.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body; null for a static collider
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;  // empty on exit
    Vector3 relativeVelocity;            // other's velocity minus this one's

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return contacts.at(static_cast<std::size_t>(index));
    }
};

}  // namespace Engine
