#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

namespace PhysicsDetail {
class World;
}

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & 126);
}
constexpr bool HasFlag(RigidbodyConstraints value, RigidbodyConstraints flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A body moved by code or by its velocity. Non-kinematic bodies are pushed out of what they hit
// (positions only: no bouncing, no friction, no spin). Colliders on this object and its
// children without a body of their own move with it.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 position() const;
    // Teleports at once.
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 velocity() const { return _velocity; }
    void SetVelocity(const Vector3& value) { _velocity = value; }

    // The body arrives at `target` in the next physics step (then is pushed out of what it hits).
    void MovePosition(const Vector3& target);
    void MoveRotation(const Quaternion& target);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsDetail::World;

    // What every step reads and writes of each body, together: moves, contact correction and
    // write-back walk tens of thousands of bodies, one or two cache lines each.
    Vector3 _moveTarget;
    bool _hasMoveTarget = false;
    bool _moved = false;
    bool _corrected = false;      // moved by contact correction; its shapes are not yet
    bool _kinematicSeen = false;  // isKinematic as the world last saw it
    bool _extentKnown = false;    // _solidExtent is World::SolidExtentOf's answer
    float _solidExtent = 0.0f;
    Vector3 _velocity = Vector3::zero;
    Vector3 _stepStart;
    Vector3 _stepPosition;  // where the step has taken the body so far
    std::vector<int> _proxies;

    // Rarer: rotation targets and the world's bookkeeping.
    Quaternion _rotationTarget;
    bool _hasRotationTarget = false;
    int _index = -1;
    std::uint64_t _epoch = 0;
    // World::QuietWriteBack's answer, and the versions it was found at.
    bool _quietWriteBack = false;
    std::uint64_t _quietHierarchy = 0, _quietWatches = 0;
};

}  // namespace Engine
