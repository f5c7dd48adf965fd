#pragma once

#include "fixedmath/Fix64.h"

#include <string>

namespace FPLibrary {

struct FPVector;
struct FPQuaternion;

// A 3x3 linear map (rotation, scale) of Fix64 elements, row-major. Vectors are row vectors, so
// a matrix maps v to v x M (FPVector::Transform).
struct FPMatrix {
    Fix64 M11, M12, M13;
    Fix64 M21, M22, M23;
    Fix64 M31, M32, M33;

    constexpr FPMatrix() = default;
    constexpr FPMatrix(Fix64 m11, Fix64 m12, Fix64 m13, Fix64 m21, Fix64 m22, Fix64 m23, Fix64 m31, Fix64 m32,
                       Fix64 m33)
        : M11(m11), M12(m12), M13(m13), M21(m21), M22(m22), M23(m23), M31(m31), M32(m32), M33(m33) {}

    static const FPMatrix Identity, InternalIdentity, Zero;

    static FPMatrix CreateFromQuaternion(const FPQuaternion& quaternion);
    // Rotations by an angle in radians about one axis.
    static FPMatrix CreateRotationX(Fix64 radians);
    static FPMatrix CreateRotationY(Fix64 radians);
    static FPMatrix CreateRotationZ(Fix64 radians);
    // angle in radians; the axis is used as given, not normalised.
    static FPMatrix CreateFromAxisAngle(const FPVector& axis, Fix64 angle);
    static FPMatrix AngleAxis(Fix64 angle, const FPVector& axis) { return CreateFromAxisAngle(axis, angle); }
    static FPMatrix CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll);
    // Rows: right, up, forward of a frame looking along forward with upwards as the up hint.
    static FPMatrix LookAt(const FPVector& forward, const FPVector& upwards);
    static FPMatrix CreateFromLookAt(const FPVector& position, const FPVector& target);

    static constexpr FPMatrix Multiply(const FPMatrix& a, const FPMatrix& b);
    static constexpr FPMatrix Multiply(const FPMatrix& matrix, Fix64 scale);
    static constexpr FPMatrix Add(const FPMatrix& a, const FPMatrix& b);
    static constexpr FPMatrix Transpose(const FPMatrix& matrix);

    constexpr Fix64 Trace() const { return M11 + M22 + M33; }
    constexpr Fix64 Determinant() const {
        return ((((M11 * M22 * M33 + M12 * M23 * M31) + M13 * M21 * M32) - M31 * M22 * M13) - M32 * M23 * M11) -
               M33 * M21 * M12;
    }

    // The adjugate over the determinant, every product scaled by 1024 first so that small
    // elements keep their precision; a singular matrix gives PositiveInfinity everywhere.
    static FPMatrix Inverse(const FPMatrix& matrix);
    // The unscaled inverse through Determinant(); a singular matrix gives the cofactors times
    // 1/0, which is -1.
    static FPMatrix Invert(const FPMatrix& matrix);

    // Rotation angles in degrees about x, y and z.
    FPVector eulerAngles() const;

    constexpr bool Equals(const FPMatrix& other) const { return *this == other; }
    int GetHashCode() const;
    std::string ToString() const;

    friend constexpr bool operator==(const FPMatrix& a, const FPMatrix& b) = default;
};

inline constexpr FPMatrix FPMatrix::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr FPMatrix FPMatrix::InternalIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr FPMatrix FPMatrix::Zero{};

constexpr FPMatrix FPMatrix::Multiply(const FPMatrix& a, const FPMatrix& b) {
    return {(a.M11 * b.M11 + a.M12 * b.M21) + a.M13 * b.M31, (a.M11 * b.M12 + a.M12 * b.M22) + a.M13 * b.M32,
            (a.M11 * b.M13 + a.M12 * b.M23) + a.M13 * b.M33, (a.M21 * b.M11 + a.M22 * b.M21) + a.M23 * b.M31,
            (a.M21 * b.M12 + a.M22 * b.M22) + a.M23 * b.M32, (a.M21 * b.M13 + a.M22 * b.M23) + a.M23 * b.M33,
            (a.M31 * b.M11 + a.M32 * b.M21) + a.M33 * b.M31, (a.M31 * b.M12 + a.M32 * b.M22) + a.M33 * b.M32,
            (a.M31 * b.M13 + a.M32 * b.M23) + a.M33 * b.M33};
}

constexpr FPMatrix FPMatrix::Multiply(const FPMatrix& m, Fix64 s) {
    return {m.M11 * s, m.M12 * s, m.M13 * s, m.M21 * s, m.M22 * s, m.M23 * s, m.M31 * s, m.M32 * s, m.M33 * s};
}

constexpr FPMatrix FPMatrix::Add(const FPMatrix& a, const FPMatrix& b) {
    return {a.M11 + b.M11, a.M12 + b.M12, a.M13 + b.M13, a.M21 + b.M21, a.M22 + b.M22,
            a.M23 + b.M23, a.M31 + b.M31, a.M32 + b.M32, a.M33 + b.M33};
}

constexpr FPMatrix FPMatrix::Transpose(const FPMatrix& m) {
    return {m.M11, m.M21, m.M31, m.M12, m.M22, m.M32, m.M13, m.M23, m.M33};
}

constexpr FPMatrix operator*(const FPMatrix& a, const FPMatrix& b) {
    return FPMatrix::Multiply(a, b);
}
constexpr FPMatrix operator*(const FPMatrix& m, Fix64 s) {
    return FPMatrix::Multiply(m, s);
}
constexpr FPMatrix operator+(const FPMatrix& a, const FPMatrix& b) {
    return FPMatrix::Add(a, b);
}
constexpr FPMatrix operator-(const FPMatrix& a, const FPMatrix& b) {
    return {a.M11 - b.M11, a.M12 - b.M12, a.M13 - b.M13, a.M21 - b.M21, a.M22 - b.M22,
            a.M23 - b.M23, a.M31 - b.M31, a.M32 - b.M32, a.M33 - b.M33};
}

} // namespace FPLibrary
