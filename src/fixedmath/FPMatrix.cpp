/*
 * Builds rotation matrices from quaternions, angles and view directions, and derives inverses,
 * angles, hashes and text from matrices. The builders place their sine terms for row vectors, and
 * eulerAngles reads them back under the same convention, so a sign changed in one place must
 * change in the others. Yaw, pitch and roll pass through a quaternion first, and CreateFromLookAt
 * passes through LookAt.
 */
#include "fixedmath/FPMatrix.h"

#include "fixedmath/FPMath.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"

namespace FPLibrary {
namespace {

// The products of Inverse carry the factor 1024 first, so that the determinant and the
// cofactors of a matrix with small elements do not round away to nothing.
constexpr Fix64 kInverseScale = Fix64(1024);

constexpr Fix64 ScaledProduct(Fix64 a, Fix64 b) {
    return (kInverseScale * a) * b;
}
// With 2^-11 in all three arguments the plain product is 2^-33, below the smallest Fix64 step of
// 2^-32, while this order yields 2^-23.
constexpr Fix64 ScaledProduct(Fix64 a, Fix64 b, Fix64 c) {
    return ((kInverseScale * a) * b) * c;
}

} // namespace

// Expects a unit quaternion, since the diagonal is one minus doubled squares. A quarter turn about
// z has z*z and z*w near 0.5, so the first row becomes (0, 1, 0).
FPMatrix FPMatrix::CreateFromQuaternion(const FPQuaternion& q) {
    const Fix64 one = Fix64::One, two = Fix64(2);
    const Fix64 xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const Fix64 xy = q.x * q.y, zw = q.z * q.w, zx = q.z * q.x;
    const Fix64 yw = q.y * q.w, yz = q.y * q.z, xw = q.x * q.w;
    return {one - two * (yy + zz), two * (xy + zw), two * (zx - yw), two * (xy - zw),      one - two * (zz + xx),
            two * (yz + xw),       two * (zx + yw), two * (yz - xw), one - two * (yy + xx)};
}

// A positive angle turns y towards z; CreateRotationY turns z towards x, and CreateRotationZ turns
// x towards y.
FPMatrix FPMatrix::CreateRotationX(Fix64 radians) {
    const Fix64 c = Fix64::Cos(radians), s = Fix64::Sin(radians);
    return {1, 0, 0, 0, c, s, 0, -s, c};
}

FPMatrix FPMatrix::CreateRotationY(Fix64 radians) {
    const Fix64 c = Fix64::Cos(radians), s = Fix64::Sin(radians);
    return {c, 0, -s, 0, 1, 0, s, 0, c};
}

FPMatrix FPMatrix::CreateRotationZ(Fix64 radians) {
    const Fix64 c = Fix64::Cos(radians), s = Fix64::Sin(radians);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

// Only a unit axis gives a rotation: (0, 0, 1) matches CreateRotationZ, but (0, 0, 2) makes M33
// equal 4 - 3c.
FPMatrix FPMatrix::CreateFromAxisAngle(const FPVector& axis, Fix64 angle) {
    const Fix64 s = Fix64::Sin(angle), c = Fix64::Cos(angle), one = Fix64::One;
    const Fix64 x = axis.x, y = axis.y, z = axis.z;
    const Fix64 xx = x * x, yy = y * y, zz = z * z;
    const Fix64 xy = x * y, xz = x * z, yz = y * z;
    return {xx + c * (one - xx),   (xy - c * xy) + s * z, (xz - c * xz) - s * y,
            (xy - c * xy) - s * z, yy + c * (one - yy),   (yz - c * yz) + s * x,
            (xz - c * xz) + s * y, (yz - c * yz) - s * x, zz + c * (one - zz)};
}

// Roll is applied first, then pitch, then yaw.
FPMatrix FPMatrix::CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll) {
    return CreateFromQuaternion(FPQuaternion::CreateFromYawPitchRoll(yaw, pitch, roll));
}

// The upwards hint must not be parallel to forward, or the cross product is zero and r has no
// direction. u needs no Normalize because f and r are perpendicular unit vectors.
FPMatrix FPMatrix::LookAt(const FPVector& forward, const FPVector& upwards) {
    const FPVector f = FPVector::Normalize(forward);
    const FPVector r = FPVector::Normalize(FPVector::Cross(upwards, f));
    const FPVector u = FPVector::Cross(f, r);
    return {r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z};
}

FPMatrix FPMatrix::CreateFromLookAt(const FPVector& position, const FPVector& target) {
    return LookAt(target - position, FPVector::up);
}

FPMatrix FPMatrix::Inverse(const FPMatrix& m) {
    const Fix64 d = ((((ScaledProduct(m.M11, m.M22, m.M33) - ScaledProduct(m.M11, m.M23, m.M32)) -
                       ScaledProduct(m.M12, m.M21, m.M33)) +
                      ScaledProduct(m.M12, m.M23, m.M31)) +
                     ScaledProduct(m.M13, m.M21, m.M32)) -
                    ScaledProduct(m.M13, m.M22, m.M31);
    // Tested before dividing, because a Fix64 division by zero gives a value instead of failing.
    if (d == Fix64::Zero) {
        return FPMatrix(Fix64::PositiveInfinity, Fix64::PositiveInfinity, Fix64::PositiveInfinity,
                        Fix64::PositiveInfinity, Fix64::PositiveInfinity, Fix64::PositiveInfinity,
                        Fix64::PositiveInfinity, Fix64::PositiveInfinity, Fix64::PositiveInfinity);
    }
    // Numerator and d both carry the factor 1024, so it cancels: for 2 on the diagonal, 4096 /
    // 8192 gives 0.5. The calls below list the cofactors already transposed, with negative signs
    // folded into the argument order.
    const auto cofactor = [d](Fix64 a, Fix64 b, Fix64 c, Fix64 e) {
        return (ScaledProduct(a, b) - ScaledProduct(c, e)) / d;
    };
    return {cofactor(m.M22, m.M33, m.M23, m.M32), cofactor(m.M13, m.M32, m.M12, m.M33),
            cofactor(m.M12, m.M23, m.M22, m.M13), cofactor(m.M23, m.M31, m.M33, m.M21),
            cofactor(m.M11, m.M33, m.M31, m.M13), cofactor(m.M13, m.M21, m.M23, m.M11),
            cofactor(m.M21, m.M32, m.M31, m.M22), cofactor(m.M12, m.M31, m.M32, m.M11),
            cofactor(m.M11, m.M22, m.M21, m.M12)};
}

FPMatrix FPMatrix::Invert(const FPMatrix& m) {
    // One reciprocal serves all nine elements, so its rounding reaches each of them.
    const Fix64 k = Fix64::One / m.Determinant();
    const auto cofactor = [k](Fix64 a, Fix64 b, Fix64 c, Fix64 e) { return (a * b - c * e) * k; };
    return {cofactor(m.M22, m.M33, m.M23, m.M32), cofactor(m.M13, m.M32, m.M33, m.M12),
            cofactor(m.M12, m.M23, m.M22, m.M13), cofactor(m.M23, m.M31, m.M21, m.M33),
            cofactor(m.M11, m.M33, m.M13, m.M31), cofactor(m.M13, m.M21, m.M11, m.M23),
            cofactor(m.M21, m.M32, m.M22, m.M31), cofactor(m.M12, m.M31, m.M11, m.M32),
            cofactor(m.M11, m.M22, m.M12, m.M21)};
}

FPVector FPMatrix::eulerAngles() const {
    // Row-vector matrices hold the negated sine in M32, so Atan2 yields the negative angle and the
    // final -1 restores it. The root is not negative, which keeps the y angle within -90 to 90
    // degrees.
    const FPVector radians(FPMath::Atan2(M32, M33), FPMath::Atan2(-M31, FPMath::Sqrt(M32 * M32 + M33 * M33)),
                           FPMath::Atan2(M21, M11));
    return (radians * Fix64::Rad2Deg) * Fix64(-1);
}

// XOR ignores position, so a matrix and its transpose share a hash.
int FPMatrix::GetHashCode() const {
    return M11.GetHashCode() ^ M12.GetHashCode() ^ M13.GetHashCode() ^ M21.GetHashCode() ^ M22.GetHashCode() ^
           M23.GetHashCode() ^ M31.GetHashCode() ^ M32.GetHashCode() ^ M33.GetHashCode();
}

std::string FPMatrix::ToString() const {
    const Fix64 elements[] = {M11, M12, M13, M21, M22, M23, M31, M32, M33};
    std::string text = "(";
    for (int i = 0; i < 9; ++i) {
        // Every third element closes the previous row and opens the next, giving "((a, b, c), (d,
        // e, f), (g, h, i))".
        text.append(i % 3 == 0 ? (i == 0 ? "(" : "), (") : ", ");
        text.append(elements[i].ToString());
    }
    text.append("))");
    return text;
}

void FPMath::Absolute(const FPMatrix& matrix, FPMatrix& result) {
    // The full matrix is built before the assignment, so result may be the same object as matrix.
    result = FPMatrix(Fix64::Abs(matrix.M11), Fix64::Abs(matrix.M12), Fix64::Abs(matrix.M13), Fix64::Abs(matrix.M21),
                      Fix64::Abs(matrix.M22), Fix64::Abs(matrix.M23), Fix64::Abs(matrix.M31), Fix64::Abs(matrix.M32),
                      Fix64::Abs(matrix.M33));
}

} // namespace FPLibrary
