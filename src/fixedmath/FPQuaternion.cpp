#include "fixedmath/FPQuaternion.h"

#include "fixedmath/FPFormat.h"

namespace FPLibrary {
namespace {

// Moves `to` onto the hemisphere of `from` (q and -q are the same rotation) so that the blend
// takes the shorter arc; returns the dot product, now at least zero.
Fix64 OntoShorterArc(const FPQuaternion& from, FPQuaternion& to) {
    Fix64 d = FPQuaternion::Dot(from, to);
    if (d < Fix64::Zero) {
        to = to * Fix64(-1);
        d = -d;
    }
    return d;
}

// The spherical blend of from and to at t over an arc whose half-angle between the two is
// `angle`. When the arc's sine is 0 the rotations are the same as far as the sine table can
// tell; dividing by it would give 1/0 = -1 and scale the blend down to the zero quaternion,
// which is no rotation at all, so the target is returned instead.
FPQuaternion BlendOnArc(const FPQuaternion& from, const FPQuaternion& to, Fix64 t, Fix64 angle) {
    const Fix64 sinAngle = Fix64::Sin(angle);
    if (sinAngle == Fix64::Zero) {
        return to;
    }
    return (from * Fix64::Sin((Fix64::One - t) * angle) + to * Fix64::Sin(t * angle)) * (Fix64::One / sinAngle);
}

} // namespace

void FPQuaternion::Normalize() {
    const Fix64 k = Fix64::One / Fix64::Sqrt(x * x + y * y + z * z + w * w);
    *this = Multiply(*this, k);
}

FPQuaternion FPQuaternion::AngleAxis(Fix64 angle, const FPVector& axis) {
    const FPVector unit = FPVector::Normalize(axis * Fix64::Deg2Rad);
    const Fix64 half = angle * Fix64::Deg2Rad * Fix64::Half;
    const Fix64 sinHalf = Fix64::Sin(half);
    return {unit.x * sinHalf, unit.y * sinHalf, unit.z * sinHalf, Fix64::Cos(half)};
}

FPQuaternion FPQuaternion::CreateFromYawPitchRoll(Fix64 yaw, Fix64 pitch, Fix64 roll) {
    const Fix64 halfRoll = roll * Fix64::Half, halfPitch = pitch * Fix64::Half, halfYaw = yaw * Fix64::Half;
    const Fix64 sr = Fix64::Sin(halfRoll), cr = Fix64::Cos(halfRoll);
    const Fix64 sp = Fix64::Sin(halfPitch), cp = Fix64::Cos(halfPitch);
    const Fix64 sy = Fix64::Sin(halfYaw), cy = Fix64::Cos(halfYaw);
    return {(cy * sp) * cr + (sy * cp) * sr, (sy * cp) * cr - (cy * sp) * sr, (cy * cp) * sr - (sy * sp) * cr,
            (cy * cp) * cr + (sy * sp) * sr};
}

FPQuaternion FPQuaternion::Euler(Fix64 x, Fix64 y, Fix64 z) {
    return CreateFromYawPitchRoll(y * Fix64::Deg2Rad, x * Fix64::Deg2Rad, z * Fix64::Deg2Rad);
}

FPVector FPQuaternion::eulerAngles() const {
    const Fix64 two = Fix64(2), minusTwo = Fix64(-2), one = Fix64::One;
    const Fix64 a = minusTwo * (y * y + z * z) + one;
    const Fix64 b = two * (x * y - w * z);
    const Fix64 c = FPMath::Clamp(minusTwo * (x * z + w * y), Fix64(-1), one);
    const Fix64 d = two * (y * z - w * x);
    const Fix64 e = minusTwo * (x * x + y * y) + one;
    const FPVector radians(Fix64::Atan2(d, e), Fix64::Asin(c), Fix64::Atan2(b, a));
    return Fix64(-1) * (radians * Fix64::Rad2Deg);
}

FPQuaternion FPQuaternion::Slerp(const FPQuaternion& from, FPQuaternion to, Fix64 t) {
    t = FPMath::Clamp(t, Fix64::Zero, Fix64::One);
    const Fix64 d = OntoShorterArc(from, to);
    return BlendOnArc(from, to, t, Fix64::Acos(d));
}

FPQuaternion FPQuaternion::Lerp(const FPQuaternion& a, const FPQuaternion& b, Fix64 t) {
    return LerpUnclamped(a, b, FPMath::Clamp(t, Fix64::Zero, Fix64::One));
}

FPQuaternion FPQuaternion::LerpUnclamped(const FPQuaternion& a, const FPQuaternion& b, Fix64 t) {
    FPQuaternion result = a * (Fix64::One - t) + b * t;
    result.Normalize();
    return result;
}

FPQuaternion FPQuaternion::RotateTowards(const FPQuaternion& from, FPQuaternion to, Fix64 maxDegreesDelta) {
    const Fix64 d = OntoShorterArc(from, to);
    const Fix64 half = Fix64::Acos(d);
    const Fix64 angle = half * Fix64(2);
    const Fix64 maxRadians = maxDegreesDelta * Fix64::Deg2Rad;
    if (maxRadians >= angle) {
        return to;
    }
    return BlendOnArc(from, to, maxRadians / angle, half);
}

Fix64 FPQuaternion::Angle(const FPQuaternion& a, const FPQuaternion& b) {
    const FPQuaternion r = b * Inverse(a);
    const Fix64 angle = (Fix64::Acos(r.w) * Fix64(2)) * Fix64::Rad2Deg;
    return angle > Fix64(180) ? Fix64(360) - angle : angle;
}

FPQuaternion FPQuaternion::FromToRotation(const FPVector& from, const FPVector& to) {
    const FPVector c = FPVector::Cross(from, to);
    FPQuaternion q(c.x, c.y, c.z, FPVector::Dot(from, to) + Fix64::Sqrt(from.sqrMagnitude() * to.sqrMagnitude()));
    q.Normalize();
    return q;
}

FPQuaternion FPQuaternion::LookRotation(const FPVector& forward, const FPVector& upwards) {
    return CreateFromMatrix(FPMatrix::LookAt(forward, upwards));
}

FPQuaternion FPQuaternion::CreateFromMatrix(const FPMatrix& m) {
    const Fix64 one = Fix64::One, half = Fix64::Half;
    const Fix64 trace = (m.M11 + m.M22) + m.M33;
    if (trace > Fix64::Zero) {
        const Fix64 s = Fix64::Sqrt(trace + one);
        const Fix64 k = half / s;
        return {(m.M23 - m.M32) * k, (m.M31 - m.M13) * k, (m.M12 - m.M21) * k, s * half};
    }
    // Without a positive trace, the root is taken over the largest diagonal element.
    if (m.M11 >= m.M22 && m.M11 >= m.M33) {
        const Fix64 s = Fix64::Sqrt(((one + m.M11) - m.M22) - m.M33);
        const Fix64 k = half / s;
        return {half * s, (m.M12 + m.M21) * k, (m.M13 + m.M31) * k, (m.M23 - m.M32) * k};
    }
    if (m.M22 > m.M33) {
        const Fix64 s = Fix64::Sqrt(((one + m.M22) - m.M11) - m.M33);
        const Fix64 k = half / s;
        return {(m.M21 + m.M12) * k, half * s, (m.M32 + m.M23) * k, (m.M31 - m.M13) * k};
    }
    const Fix64 s = Fix64::Sqrt(((one + m.M33) - m.M11) - m.M22);
    const Fix64 k = half / s;
    return {(m.M31 + m.M13) * k, (m.M32 + m.M23) * k, half * s, (m.M12 - m.M21) * k};
}

Korvo3D::Quaternion FPQuaternion::ToQuaternion() const {
    return {x.AsFloat(), y.AsFloat(), z.AsFloat(), w.AsFloat()};
}

FPQuaternion FPQuaternion::ToFPQuaternion(const Korvo3D::Quaternion& q) {
    return {Fix64::FromFloat(q.x), Fix64::FromFloat(q.y), Fix64::FromFloat(q.z), Fix64::FromFloat(q.w)};
}

std::string FPQuaternion::ToString() const {
    return FPFormat::Components({x, y, z, w});
}

} // namespace FPLibrary
