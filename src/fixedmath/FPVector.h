#pragma once

#include "fixedmath/FPMath.h"
#include "fixedmath/FPMatrix.h"
#include "fixedmath/FPVector2.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "fixedmath/Vector3.h"

#include <string>
#include <utility>

namespace FPLibrary {

// A 3D vector of Fix64 components: right is +x, up is +y, forward is +z. The arithmetic is the
// Fix64 arithmetic, component by component, so results are bit-identical everywhere.
struct FPVector {
    Fix64 x, y, z;

    constexpr FPVector() = default;
    constexpr FPVector(Fix64 x_, Fix64 y_, Fix64 z_) : x(x_), y(y_), z(z_) {}
    constexpr FPVector(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    // The same value in all three components.
    explicit constexpr FPVector(Fix64 xyz) : x(xyz), y(xyz), z(xyz) {}

    static const FPVector zero, one, left, right, up, down, back, forward;
    static const FPVector MinValue, MaxValue, Arbitrary, InternalZero;
    // Squared length below which IsNearlyZero holds.
    static constexpr Fix64 ZeroEpsilonSq = FPMath::Epsilon;

    constexpr void Set(Fix64 x_, Fix64 y_, Fix64 z_) { *this = FPVector(x_, y_, z_); }

    static constexpr FPVector Add(const FPVector& a, const FPVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    static constexpr FPVector Subtract(const FPVector& a, const FPVector& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    static constexpr FPVector Multiply(const FPVector& v, Fix64 s) { return {v.x * s, v.y * s, v.z * s}; }
    static constexpr FPVector Divide(const FPVector& v, Fix64 s) { return {v.x / s, v.y / s, v.z / s}; }
    static constexpr Fix64 Dot(const FPVector& a, const FPVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr FPVector Cross(const FPVector& a, const FPVector& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    constexpr Fix64 sqrMagnitude() const { return x * x + y * y + z * z; }
    // Exact for every ordinary length and safe for any components (FPMath::Length); the
    // squared length itself wraps past about 46,000 units.
    Fix64 magnitude() const { return FPMath::Length(x, y, z); }
    static Fix64 Distance(const FPVector& a, const FPVector& b) { return Subtract(a, b).magnitude(); }

    // Scales to unit length; a zero vector stays zero (1/0 is -1 in Fix64, times zero).
    void Normalize() { *this = Normalize(*this); }
    static FPVector Normalize(const FPVector& v) { return Multiply(v, Fix64::One / v.magnitude()); }
    FPVector normalized() const { return Normalize(*this); }
    // Rescales to exactly maxLength, whether v is shorter or longer.
    static FPVector ClampMagnitude(const FPVector& v, Fix64 maxLength) { return Multiply(Normalize(v), maxLength); }

    // percent is not clamped.
    static constexpr FPVector Lerp(const FPVector& from, const FPVector& to, Fix64 percent) {
        return Add(from, Multiply(Subtract(to, from), percent));
    }
    constexpr void Scale(const FPVector& other) { *this = Scale(*this, other); }
    static constexpr FPVector Scale(const FPVector& a, const FPVector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Per component; ties take the second argument.
    static constexpr FPVector Min(const FPVector& a, const FPVector& b) {
        return {FPMath::Min(a.x, b.x), FPMath::Min(a.y, b.y), FPMath::Min(a.z, b.z)};
    }
    static constexpr FPVector Max(const FPVector& a, const FPVector& b) {
        return {FPMath::Max(a.x, b.x), FPMath::Max(a.y, b.y), FPMath::Max(a.z, b.z)};
    }
    static constexpr FPVector Abs(const FPVector& v) { return {Fix64::Abs(v.x), Fix64::Abs(v.y), Fix64::Abs(v.z)}; }
    constexpr void Negate() { *this = Negate(*this); }
    static constexpr FPVector Negate(const FPVector& v) { return {-v.x, -v.y, -v.z}; }
    constexpr void MakeZero() { *this = zero; }
    constexpr bool IsZero() const { return sqrMagnitude() == Fix64::Zero; }
    constexpr bool IsNearlyZero() const { return sqrMagnitude() < ZeroEpsilonSq; }
    static constexpr void Swap(FPVector& a, FPVector& b) { std::swap(a, b); }

    // v x M for the row vector v.
    static constexpr FPVector Transform(const FPVector& v, const FPMatrix& m) {
        return {v.x * m.M11 + v.y * m.M21 + v.z * m.M31, v.x * m.M12 + v.y * m.M22 + v.z * m.M32,
                v.x * m.M13 + v.y * m.M23 + v.z * m.M33};
    }
    // v x transpose(M): the inverse mapping when M is a rotation.
    static constexpr FPVector TransposedTransform(const FPVector& v, const FPMatrix& m) {
        return {v.x * m.M11 + v.y * m.M12 + v.z * m.M13, v.x * m.M21 + v.y * m.M22 + v.z * m.M23,
                v.x * m.M31 + v.y * m.M32 + v.z * m.M33};
    }

    // The angle between the two directions, in degrees.
    static Fix64 Angle(const FPVector& a, const FPVector& b);

    constexpr bool Equals(const FPVector& other) const { return *this == other; }
    constexpr int GetHashCode() const { return x.GetHashCode() ^ y.GetHashCode() ^ z.GetHashCode(); }
    // "(x, y, z)" with one decimal each.
    std::string ToString() const;

    // Host presentation values: in through Fix64::FromFloat, out through AsFloat.
    static FPVector ToFPVector(const Korvo3D::Vector3& vector);
    Korvo3D::Vector3 ToVector() const;
    Korvo3D::Vector2 ToVector2() const;
    constexpr FPVector2 ToFPVector2() const { return {x, y}; }

    friend constexpr bool operator==(const FPVector& a, const FPVector& b) = default;
};

inline constexpr FPVector FPVector::zero{0, 0, 0};
inline constexpr FPVector FPVector::one{1, 1, 1};
inline constexpr FPVector FPVector::left{-1, 0, 0};
inline constexpr FPVector FPVector::right{1, 0, 0};
inline constexpr FPVector FPVector::up{0, 1, 0};
inline constexpr FPVector FPVector::down{0, -1, 0};
inline constexpr FPVector FPVector::back{0, 0, -1};
inline constexpr FPVector FPVector::forward{0, 0, 1};
inline constexpr FPVector FPVector::MinValue{Fix64::MinValue};
inline constexpr FPVector FPVector::MaxValue{Fix64::MaxValue};
inline constexpr FPVector FPVector::Arbitrary{1, 1, 1};
inline constexpr FPVector FPVector::InternalZero{0, 0, 0};

constexpr FPVector operator+(const FPVector& a, const FPVector& b) {
    return FPVector::Add(a, b);
}
constexpr FPVector operator-(const FPVector& a, const FPVector& b) {
    return FPVector::Subtract(a, b);
}
constexpr FPVector operator-(const FPVector& v) {
    return FPVector::Negate(v);
}
constexpr FPVector operator*(const FPVector& v, Fix64 s) {
    return FPVector::Multiply(v, s);
}
constexpr FPVector operator*(Fix64 s, const FPVector& v) {
    return FPVector::Multiply(v, s);
}
constexpr FPVector operator/(const FPVector& v, Fix64 s) {
    return FPVector::Divide(v, s);
}
// Between two vectors, * is the dot product and % the cross product.
constexpr Fix64 operator*(const FPVector& a, const FPVector& b) {
    return FPVector::Dot(a, b);
}
constexpr FPVector operator%(const FPVector& a, const FPVector& b) {
    return FPVector::Cross(a, b);
}
constexpr FPVector& operator+=(FPVector& a, const FPVector& b) {
    return a = a + b;
}
constexpr FPVector& operator-=(FPVector& a, const FPVector& b) {
    return a = a - b;
}
constexpr FPVector& operator*=(FPVector& v, Fix64 s) {
    return v = v * s;
}
constexpr FPVector& operator/=(FPVector& v, Fix64 s) {
    return v = v / s;
}

} // namespace FPLibrary
