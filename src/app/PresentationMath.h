/*
 * Gives the fixed-math Vector3 and Quaternion operators and builds rotations from an axis, two
 * directions or a blend. Quaternions are x, y, z, w with the scalar last. Inverse and Rotate hold
 * for unit quaternions only.
 */
#pragma once

// Float vector and rotation helpers for what is only shown (the draw list, head look). Never
// used on simulated values.

#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D::presentation {

constexpr float Degrees = 57.2957795f;

inline Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 v) {
    return std::sqrt(Dot(v, v));
}
inline Vector3 Normalized(Vector3 v) {
    // Too short to have a direction: the zero vector comes back instead of a division by almost
    // nothing, and FromTo tests for it.
    const float length = Length(v);
    return length > 1e-6f ? v * (1.0f / length) : Vector3{};
}

// The product turns by b first, then by a.
inline Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The conjugate, which is the inverse only at length 1.
inline Quaternion Inverse(Quaternion q) {
    return {-q.x, -q.y, -q.z, q.w};
}
inline Vector3 Rotate(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}
// 90 degrees about y gives about (0, 0.707, 0, 0.707).
inline Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 a = Normalized(axis);
    const float half = degrees / Degrees * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}
inline Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t;
    float wb = t;
    // For nearly equal rotations s nears 0, so the plain linear weights stay and the normalization
    // below corrects the length.
    if (dot < 0.9995f) {
        const float angle = std::acos(dot);
        const float s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
// The rotation that turns direction `from` onto direction `to` (identity for zero vectors).
inline Quaternion FromTo(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (Length(a) == 0 || Length(b) == 0) {
        return {};
    }
    const float d = Dot(a, b);
    // Opposite directions leave no usable cross product, so it makes a half turn about an axis
    // perpendicular to a.
    if (d < -0.9999f) {
        const Vector3 side = std::abs(a.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        return AngleAxis(180, Cross(a, side));
    }
    const Vector3 c = Cross(a, b);
    // Turning x onto y gives (0, 0, 1, 1), normalized to 90 degrees about z.
    const Quaternion q{c.x, c.y, c.z, 1 + d};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

} // namespace Korvo3D::presentation
