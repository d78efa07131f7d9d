/*
 * Gives GoogleTest readable output for the math types and adds assertion helpers that compare
 * within a tolerance and describe a mismatch. The PrintTo overloads live in the namespace of the
 * types because GoogleTest finds them by argument-dependent lookup. The helpers build their
 * failure messages with PrintToString, which goes through those overloads.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Math.h"

// Readable failure messages for the math types.
namespace Engine {

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace Engine

namespace MathTest {

// Component-wise closeness with an explicit tolerance (the types' == is fixed at 1e-5).
inline testing::AssertionResult Near(const Engine::Vector3& expected, const Engine::Vector3& actual,
                                     float tolerance = 1e-4f) {
    const Engine::Vector3 d = actual - expected;
    // The limit applies to each axis separately and not to the length of the difference. It is
    // inclusive, so a tolerance of 0 demands exact equality, and a NaN component fails because its
    // comparison is false.
    if (Engine::Mathf::Abs(d.x) <= tolerance && Engine::Mathf::Abs(d.y) <= tolerance &&
        Engine::Mathf::Abs(d.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << testing::PrintToString(expected)
                                       << ", got " << testing::PrintToString(actual);
}

// Same rotation, either sign of the quaternion.
inline testing::AssertionResult SameRotation(const Engine::Quaternion& expected,
                                             const Engine::Quaternion& actual,
                                             float toleranceDegrees = 0.01f) {
    // Comparing the four components would reject q against -q although both turn vectors the same
    // way. The angle between them is also in degrees, like the tolerance, so the message can tell
    // how far apart they are.
    const float angle = Engine::Quaternion::Angle(expected, actual);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "expected " << testing::PrintToString(expected) << ", got "
           << testing::PrintToString(actual) << " (" << angle << " degrees apart)";
}

}  // namespace MathTest
