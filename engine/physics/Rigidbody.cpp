#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::World;

// A copy carries the authored settings; it starts at rest and unregistered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      isKinematic(other.isKinematic),
      useGravity(other.useGravity),
      constraints(other.constraints) {}

Rigidbody::~Rigidbody() {
    World::Get().ForgetBody(*this);
}

Vector3 Rigidbody::position() const {
    // Read by every unit each fixed step: gameObject().transform() is inline, transform() not.
    return gameObject().transform().position();
}

void Rigidbody::SetPosition(const Vector3& value) {
    transform().SetPosition(value);
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetRotation(const Quaternion& value) {
    transform().SetRotation(value);
}

void Rigidbody::MovePosition(const Vector3& target) {
    _moveTarget = target;
    _hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    _rotationTarget = target;
    if (_hasRotationTarget) return;
    _hasRotationTarget = true;
    World::Get().QueueRotation(*this);
}

void Rigidbody::OnEnable() {
    World::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    World::Get().Unregister(*this);
}

}  // namespace Engine
