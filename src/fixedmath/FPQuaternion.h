#pragma once

#include "fixedmath/FPMatrix.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Quaternion.h"

#include <string>

namespace FPLibrary {

// A rotation as a quaternion of Fix64 components; identity is (0, 0, 0, 1). Angles are in
// degrees where a rotation is named in degrees (Euler, AngleAxis, Angle, eulerAngles,
// RotateTowards) and in radians for yaw, pitch and roll.
struct FPQuaternion {
    Fix64 x, y, z, w;

    constexpr FPQuaternion() = default;
    constexpr FPQuaternion(Fix64 x_, Fix64 y_, Fix64 z_, Fix64 w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const FPQuaternion identity;

    constexpr void Set(Fix64 x_, Fix64 y_, Fix64 z_, Fix64 w_) { *this = FPQuaternion(x_, y_, z_, w_); }

    // The Hamilton product: rotating by q1 x q2 rotates by q2 first, then by q1.
    static constexpr FPQuaternion Multiply(const FPQuaternion& a, const FPQuaternion& b) {
        return {(a.x * b.w + b.x * a.w) + (a.y * b.z - a.z * b.y), (a.y * b.w + b.y * a.w) + (a.z * b.x - a.x * b.z),
                (a.z * b.w + b.z * a.w) + (a.x * b.y - a.y * b.x), a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
    }
    static constexpr FPQuaternion Multiply(const FPQuaternion& q, Fix64 s) {
        return {q.x * s, q.y * s, q.z * s, q.w * s};
    }
    static constexpr FPQuaternion Add(const FPQuaternion& a, const FPQuaternion& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    static constexpr FPQuaternion Subtract(const FPQuaternion& a, const FPQuaternion& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    static constexpr Fix64 Dot(const FPQuaternion& a, const FPQuaternion& b) {
        return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    }

    // Scales to unit length; a zero quaternion stays zero.
    void Normalize();
    static constexpr FPQuaternion Conjugate(const FPQuaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr FPQuaternion Inverse(const FPQuaternion& q) {
        return Multiply(Conjugate(q), Fix64::One / (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w));
    }

    // Rotates v by this quaternion (through the rotation matrix it stands for).
    constexpr FPVector Rotate(const FPVector& v) const;

    // angle in degrees about axis (any length).
    static FPQuaternion AngleAxis(Fix64 angle, const FPVector& axis);
    // Radians: yaw about y, pitch about x, roll about z.
    static FPQuaternion CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll);
    // Degrees about x, y and z.
    static FPQuaternion Euler(Fix64 x, Fix64 y, Fix64 z);
    static FPQuaternion Euler(const FPVector& angles) { return Euler(angles.x, angles.y, angles.z); }
    // Rotation angles in degrees about x, y and z.
    FPVector eulerAngles() const;

    // Spherical interpolation along the shorter arc; t is clamped to 0 .. 1.
    static FPQuaternion Slerp(const FPQuaternion& from, FPQuaternion to, Fix64 t);
    // Component-wise blend, then Normalize; Lerp clamps t to 0 .. 1, LerpUnclamped does not.
    static FPQuaternion Lerp(const FPQuaternion& a, const FPQuaternion& b, Fix64 t);
    static FPQuaternion LerpUnclamped(const FPQuaternion& a, const FPQuaternion& b, Fix64 t);
    // Turns from towards to by at most maxDegreesDelta; reaching it returns to itself.
    static FPQuaternion RotateTowards(const FPQuaternion& from, FPQuaternion to, Fix64 maxDegreesDelta);
    // The angle between two rotations in degrees, 0 .. 180.
    static Fix64 Angle(const FPQuaternion& a, const FPQuaternion& b);

    // The rotation turning direction from onto direction to; the inputs need not be unit length.
    static FPQuaternion FromToRotation(const FPVector& from, const FPVector& to);
    void SetFromToRotation(const FPVector& from, const FPVector& to) { *this = FromToRotation(from, to); }
    static FPQuaternion LookRotation(const FPVector& forward, const FPVector& upwards);
    static FPQuaternion LookRotation(const FPVector& forward) { return LookRotation(forward, FPVector::up); }
    // The rotation of a rotation matrix. A matrix that is no rotation can fail with the Sqrt error.
    static FPQuaternion CreateFromMatrix(const FPMatrix& matrix);

    Korvo3D::Quaternion ToQuaternion() const;
    static FPQuaternion ToFPQuaternion(const Korvo3D::Quaternion& quaternion);
    // "(x, y, z, w)" with one decimal each.
    std::string ToString() const;

    friend constexpr bool operator==(const FPQuaternion& a, const FPQuaternion& b) = default;
};

inline constexpr FPQuaternion FPQuaternion::identity{0, 0, 0, 1};

constexpr FPQuaternion operator*(const FPQuaternion& a, const FPQuaternion& b) {
    return FPQuaternion::Multiply(a, b);
}
constexpr FPQuaternion operator*(const FPQuaternion& q, Fix64 s) {
    return FPQuaternion::Multiply(q, s);
}
constexpr FPQuaternion operator+(const FPQuaternion& a, const FPQuaternion& b) {
    return FPQuaternion::Add(a, b);
}
constexpr FPQuaternion operator-(const FPQuaternion& a, const FPQuaternion& b) {
    return FPQuaternion::Subtract(a, b);
}
constexpr FPVector operator*(const FPQuaternion& q, const FPVector& v) {
    return q.Rotate(v);
}

constexpr FPVector FPQuaternion::Rotate(const FPVector& v) const {
    const Fix64 X = Fix64(2) * x, Y = Fix64(2) * y, Z = Fix64(2) * z;
    const Fix64 xx = x * X, yy = y * Y, zz = z * Z;
    const Fix64 xy = x * Y, xz = x * Z, yz = y * Z;
    const Fix64 wx = w * X, wy = w * Y, wz = w * Z;
    const Fix64 one = Fix64::One;
    return {(one - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (one - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (one - (xx + yy)) * v.z};
}

} // namespace FPLibrary
