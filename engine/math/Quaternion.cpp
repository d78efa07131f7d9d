/*
 * Converts rotations between quaternions, Euler angles, axis and angle, and direction pairs, and
 * interpolates between them. LookRotation builds an orthonormal basis and passes it to FromBasis,
 * falling back on FromToRotation when the up vector gives no usable right axis. Slerp and Lerp
 * clamp t and then call their unclamped forms, and RotateTowards turns an angle limit into a t for
 * SlerpUnclamped. Results that could drift from unit length pass through Normalize, which gives
 * identity for a quaternion too short to divide by.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees into [0, 360); values that round up to 360 in float read back as 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Rotation from an orthonormal basis given as the images of x, y and z.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    // For a unit quaternion the trace is 4w² - 1, so a positive trace means w is large enough to
    // divide by. The other branches pick the largest diagonal element, and so the largest of x, y
    // and z, for the same reason.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        // Here s is 4w. The differences of mirrored elements are 4wx, 4wy and 4wz, so dividing by
        // s leaves x, y and z.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x: sums of mirrored elements give y and z, and a difference gives w. The next
        // two branches do the same for y and z.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Quaternions hold half angles; the work is in double and narrowed only after the sine and
    // cosine.
    const double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    const Quaternion qx{static_cast<float>(std::sin(hx)), 0.0f, 0.0f,
                        static_cast<float>(std::cos(hx))};
    const Quaternion qy{0.0f, static_cast<float>(std::sin(hy)), 0.0f,
                        static_cast<float>(std::cos(hy))};
    const Quaternion qz{0.0f, 0.0f, static_cast<float>(std::sin(hz)),
                        static_cast<float>(std::cos(hz))};
    // The rightmost factor applies first, so the turn is about z, then x, then y. eulerAngles
    // relies on this order.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Decompose R = Ry * Rx * Rz: row 1 holds x and z, column 2 holds y.
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) return Vector3::zero;
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    // m10 and m11 are cos x times sin z and cos z, so their hypotenuse is the size of cos x. As it
    // is not negative, x falls between -90 and 90 before wrapping.
    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    if (cosX > 1e-7) {
        const double m02 = 2.0 * (qx * qz + qw * qy);
        const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        // At x = 90 only y - z is determined, and at x = -90 only y + z. With z fixed at 0, m00 is
        // cos y and m20 is -sin y.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return identity;
    const double half = angle * kDeg2Rad * 0.5;
    // Dividing by the length here normalises the axis and applies the sine in one step, so the
    // axis may have any usable length.
    const float s = static_cast<float>(std::sin(half)) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    // q and -q are the same rotation; choosing w >= 0 keeps the reported angle between 0 and 180.
    const Quaternion q = w < 0.0f ? Quaternion{-x, -y, -z, -w} : *this;
    const Quaternion n = Normalize(q);
    angle = static_cast<float>(2.0 * std::acos(Mathf::Clamp(n.w, -1.0f, 1.0f)) * kRad2Deg);
    // The sine of the half angle, which is also the length of (x, y, z). Near zero the axis is
    // undefined, so a fixed one is returned.
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - n.w * n.w));
    if (s < 1e-6f) {
        axis = Vector3::right;
    } else {
        axis = Vector3(n.x / s, n.y / s, n.z / s);
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    const Vector3 r = Vector3::Cross(upwards, f).normalized();
    // The up vector is zero or parallel to the forward vector, so it cannot fix the roll; the
    // direct turn from the forward axis is used.
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    // f and r are perpendicular unit vectors, so u is a unit vector without normalising.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 a = fromDirection.normalized();
    const Vector3 b = toDirection.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - kEpsilon) return identity;
    if (d <= -1.0f + kEpsilon) {
        // Opposite directions: half a turn about any axis perpendicular to them.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // Right is itself parallel to a, so its cross product vanishes; up is then perpendicular
        // to a.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // c has length sin θ and 1 + d is 1 + cos θ, which are in the ratio of sin to cos of θ/2, so
    // normalising gives the half-angle quaternion. At 90 degrees both are 1, and w becomes 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as the same rotation, and the cap keeps acos within
    // its domain.
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return IsEqualUsingDot(dot) ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion end = b;
    if (dot < 0.0f) {  // take the shorter way round
        dot = -dot;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    // Nearly equal rotations make sinTheta too small to divide by; linear weights are close enough
    // there, and the final Normalize restores the length.
    if (dot > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flipping the sign of b's weight takes the shorter way round. The path matches Slerp, but the
    // speed along it is not constant.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t, wb = t * sign;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle gives 0 for rotations closer than about 0.16 degrees, so this snaps to the target and
    // avoids dividing by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot; a
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

}  // namespace Engine
