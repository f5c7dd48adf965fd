/*
 * Provides 2D vector arithmetic, measurement and interpolation in fixed point. The static
 * functions compute and return new values; the mutating members assign such a result back to the
 * vector, and the operators forward to the same functions, so a change to one static function
 * reaches its other spellings too. Lengths go through FPMath::Length and the interpolations
 * through FPMath, one axis at a time.
 */
#pragma once

#include "fixedmath/FPMath.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"

#include <string>

namespace FPLibrary {

// A forward declaration is enough for the return type of ToFPVector, and FPVector.h itself
// includes this header, so including it here would make a cycle.
struct FPVector;

// A 2D vector of Fix64 components, the plane counterpart of FPVector.
struct FPVector2 {
    Fix64 x, y;

    constexpr FPVector2() = default;
    constexpr FPVector2(Fix64 x_, Fix64 y_) : x(x_), y(y_) {}
    // The same value in both components.
    explicit constexpr FPVector2(Fix64 xy) : x(xy), y(xy) {}

    // Only declared here, because the struct is still incomplete inside its own body and cannot
    // yet hold constants of its own type; the values follow the struct.
    static const FPVector2 zero, one, right, left, up, down;

    constexpr void Set(Fix64 x_, Fix64 y_) { *this = FPVector2(x_, y_); }

    static constexpr FPVector2 Add(const FPVector2& a, const FPVector2& b) { return {a.x + b.x, a.y + b.y}; }
    static constexpr FPVector2 Subtract(const FPVector2& a, const FPVector2& b) { return {a.x - b.x, a.y - b.y}; }
    static constexpr FPVector2 Multiply(const FPVector2& v, Fix64 s) { return {v.x * s, v.y * s}; }
    static constexpr FPVector2 Divide(const FPVector2& v, Fix64 s) { return {v.x / s, v.y / s}; }
    // Component-wise product and quotient of two vectors.
    static constexpr FPVector2 Multiply(const FPVector2& a, const FPVector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr FPVector2 Divide(const FPVector2& a, const FPVector2& b) { return {a.x / b.x, a.y / b.y}; }
    static constexpr Fix64 Dot(const FPVector2& a, const FPVector2& b) { return a.x * b.x + a.y * b.y; }

    // Formed directly in Fix64, so it wraps for vectors longer than about 46,000 units, where
    // magnitude() still holds.
    constexpr Fix64 LengthSquared() const { return x * x + y * y; }
    // Exact for every ordinary length and safe for any components (FPMath::Length).
    Fix64 magnitude() const { return FPMath::Length(x, y, Fix64::Zero); }
    // Enough for comparing distances without a root, within the range limit of LengthSquared.
    static constexpr Fix64 DistanceSquared(const FPVector2& a, const FPVector2& b) {
        return Subtract(a, b).LengthSquared();
    }
    static Fix64 Distance(const FPVector2& a, const FPVector2& b) { return Subtract(a, b).magnitude(); }

    // Scales to unit length; a zero vector stays zero.
    void Normalize() { *this = Normalize(*this); }
    // Divides once and multiplies twice: (3, 4) has magnitude 5, so both components are scaled by
    // about 0.2 to roughly (0.6, 0.8). For a zero vector 1/0 is -1 in Fix64, and -1 times zero is
    // still zero.
    static FPVector2 Normalize(const FPVector2& v) { return Multiply(v, Fix64::One / v.magnitude()); }
    FPVector2 normalized() const { return Normalize(*this); }
    // Rescales to exactly maxLength, whether v is shorter or longer.
    static FPVector2 ClampMagnitude(const FPVector2& v, Fix64 maxLength) { return Multiply(Normalize(v), maxLength); }

    // Per component; ties take the second argument.
    static constexpr FPVector2 Min(const FPVector2& a, const FPVector2& b) {
        // The result can mix the two inputs: (1, 5) and (3, 2) give (1, 2), the lower corner of
        // the box around both.
        return {FPMath::Min(a.x, b.x), FPMath::Min(a.y, b.y)};
    }
    static constexpr FPVector2 Max(const FPVector2& a, const FPVector2& b) {
        return {FPMath::Max(a.x, b.x), FPMath::Max(a.y, b.y)};
    }
    // Limits each axis on its own, so the direction can change: (5, -2) held between (0, 0) and
    // (3, 3) becomes (3, 0). min should not exceed max on either axis.
    static constexpr FPVector2 Clamp(const FPVector2& value, const FPVector2& min, const FPVector2& max) {
        return {FPMath::Clamp(value.x, min.x, max.x), FPMath::Clamp(value.y, min.y, max.y)};
    }
    // The vector argument selects the component-wise Multiply, not the scalar one.
    constexpr void Scale(const FPVector2& other) { *this = Multiply(*this, other); }
    static constexpr FPVector2 Scale(const FPVector2& a, const FPVector2& b) { return Multiply(a, b); }
    constexpr void Negate() { *this = Negate(*this); }
    static constexpr FPVector2 Negate(const FPVector2& v) { return {-v.x, -v.y}; }
    // vector - normal * (2 * (vector . normal)).
    static constexpr FPVector2 Reflect(const FPVector2& vector, const FPVector2& normal) {
        // The normal must have unit length. With vector (1, -1) and normal (0, 1) the dot product
        // is -1, so (0, -2) is subtracted and (1, 1) comes back; a normal of length 2 would make
        // that correction four times as large.
        return Subtract(vector, Multiply(normal, Fix64(2) * Dot(vector, normal)));
    }

    // The FPMath interpolation of the same name, on x and on y.
    static constexpr FPVector2 Barycentric(const FPVector2& value1, const FPVector2& value2, const FPVector2& value3,
                                           Fix64 amount1, Fix64 amount2) {
        return {FPMath::Barycentric(value1.x, value2.x, value3.x, amount1, amount2),
                FPMath::Barycentric(value1.y, value2.y, value3.y, amount1, amount2)};
    }
    static constexpr FPVector2 CatmullRom(const FPVector2& value1, const FPVector2& value2, const FPVector2& value3,
                                          const FPVector2& value4, Fix64 amount) {
        return {FPMath::CatmullRom(value1.x, value2.x, value3.x, value4.x, amount),
                FPMath::CatmullRom(value1.y, value2.y, value3.y, value4.y, amount)};
    }
    // Each point is followed by its own tangent. All four share one type, so a swapped pair still
    // compiles.
    static constexpr FPVector2 Hermite(const FPVector2& value1, const FPVector2& tangent1, const FPVector2& value2,
                                       const FPVector2& tangent2, Fix64 amount) {
        return {FPMath::Hermite(value1.x, tangent1.x, value2.x, tangent2.x, amount),
                FPMath::Hermite(value1.y, tangent1.y, value2.y, tangent2.y, amount)};
    }
    static constexpr FPVector2 SmoothStep(const FPVector2& value1, const FPVector2& value2, Fix64 amount) {
        return {FPMath::SmoothStep(value1.x, value2.x, amount), FPMath::SmoothStep(value1.y, value2.y, amount)};
    }
    // amount is clamped to 0 .. 1 first.
    static constexpr FPVector2 Lerp(const FPVector2& value1, const FPVector2& value2, Fix64 amount) {
        // An amount of 1.5 is treated as 1 and -0.2 as 0, so the result stays between the two
        // values.
        return LerpUnclamped(value1, value2, FPMath::Clamp(amount, Fix64::Zero, Fix64::One));
    }
    // Passes amount on as given; callers that must not overshoot the end points use Lerp.
    static constexpr FPVector2 LerpUnclamped(const FPVector2& value1, const FPVector2& value2, Fix64 amount) {
        return {FPMath::Lerp(value1.x, value2.x, amount), FPMath::Lerp(value1.y, value2.y, amount)};
    }

    // The angle between the two directions, in degrees.
    static Fix64 Angle(const FPVector2& a, const FPVector2& b);

    constexpr bool Equals(const FPVector2& other) const { return *this == other; }
    // Exclusive or ignores order, so (1, 2) and (2, 1) share a hash, and any vector with x equal
    // to y hashes to 0. Equal vectors still hash alike, which is what a hash table relies on.
    constexpr int GetHashCode() const { return x.GetHashCode() ^ y.GetHashCode(); }
    // "(x, y)" with one decimal each.
    std::string ToString() const;

    // (x, y, 0).
    FPVector ToFPVector() const;
    // Floats enter here and leave through ToVector2; the arithmetic in between stays in Fix64.
    static FPVector2 ToFPVector2(const Korvo3D::Vector2& vector);
    Korvo3D::Vector2 ToVector2() const;

    // Compares the components exactly, with no tolerance, so two results that were rounded
    // differently are unequal.
    friend constexpr bool operator==(const FPVector2& a, const FPVector2& b) = default;
};

// Being inline, these definitions can sit in a header included by many sources and still name one
// object each.
inline constexpr FPVector2 FPVector2::zero{0, 0};
inline constexpr FPVector2 FPVector2::one{1, 1};
inline constexpr FPVector2 FPVector2::right{1, 0};
inline constexpr FPVector2 FPVector2::left{-1, 0};
inline constexpr FPVector2 FPVector2::up{0, 1};
inline constexpr FPVector2 FPVector2::down{0, -1};

constexpr FPVector2 operator+(const FPVector2& a, const FPVector2& b) {
    return FPVector2::Add(a, b);
}
constexpr FPVector2 operator-(const FPVector2& a, const FPVector2& b) {
    return FPVector2::Subtract(a, b);
}
constexpr FPVector2 operator-(const FPVector2& v) {
    return FPVector2::Negate(v);
}
constexpr FPVector2 operator*(const FPVector2& v, Fix64 s) {
    return FPVector2::Multiply(v, s);
}
// Lets the scalar stand on either side; both orders run the same Multiply and give the same bits.
constexpr FPVector2 operator*(Fix64 s, const FPVector2& v) {
    return FPVector2::Multiply(v, s);
}
constexpr FPVector2 operator/(const FPVector2& v, Fix64 s) {
    return FPVector2::Divide(v, s);
}
// Between two vectors, * is the dot product and / the component-wise quotient.
constexpr Fix64 operator*(const FPVector2& a, const FPVector2& b) {
    return FPVector2::Dot(a, b);
}
// This does not undo the * above, which yields a single number; the component-wise product is the
// named Multiply or Scale.
constexpr FPVector2 operator/(const FPVector2& a, const FPVector2& b) {
    return FPVector2::Divide(a, b);
}
// The sum is complete before it is assigned, so a += a doubles the vector correctly.
constexpr FPVector2& operator+=(FPVector2& a, const FPVector2& b) {
    return a = a + b;
}
constexpr FPVector2& operator-=(FPVector2& a, const FPVector2& b) {
    return a = a - b;
}

} // namespace FPLibrary
