/*
 * Copies a vector with one change to its height: WithY replaces y and AddY shifts it, leaving the
 * argument untouched.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace Extensions {

class VectorExtensions {
public:
    static constexpr Engine::Vector3 WithY(const Engine::Vector3& vector, float yValue) {
        return {vector.x, yValue, vector.z};
    }
    static constexpr Engine::Vector3 AddY(const Engine::Vector3& vector, float yValue) {
        return {vector.x, vector.y + yValue, vector.z};
    }
};

}  // namespace Extensions
