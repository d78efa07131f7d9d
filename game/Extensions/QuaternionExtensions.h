#pragma once

#include "engine/math/Quaternion.h"

namespace Extensions {

class QuaternionExtensions {
public:
    // The rotation with Euler angles (x, e.y, e.z), e being the rotation's own Euler angles.
    static Engine::Quaternion WithEulerX(const Engine::Quaternion& quaternion, float x);
    // The rotation with Euler angles (e.x, e.y, z).
    static Engine::Quaternion WithEulerZ(const Engine::Quaternion& quaternion, float z);
};

}  // namespace Extensions
