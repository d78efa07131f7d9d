/*
 * Changes one Euler angle of a rotation by splitting it into its angles and building a new
 * rotation with the other two kept.
 */
#include "game/Extensions/QuaternionExtensions.h"

namespace Extensions {

using Engine::Quaternion;
using Engine::Vector3;

Quaternion QuaternionExtensions::WithEulerX(const Quaternion& quaternion, float x) {
    const Vector3 e = quaternion.eulerAngles();
    return Quaternion::Euler(x, e.y, e.z);
}

Quaternion QuaternionExtensions::WithEulerZ(const Quaternion& quaternion, float z) {
    const Vector3 e = quaternion.eulerAngles();
    return Quaternion::Euler(e.x, e.y, z);
}

}  // namespace Extensions
