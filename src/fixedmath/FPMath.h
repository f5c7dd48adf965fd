#pragma once

// FPMath: the scalar functions over Fix64 that simulation code reaches for (clamping,
// interpolation, trigonometry forwarding). Stateless; every function is pure.

#include "fixedmath/Fix64.h"

namespace FPLibrary {

struct FPMatrix;

struct FPMath {
    static constexpr Fix64 Pi = Fix64::Pi;
    static constexpr Fix64 PiOver2 = Fix64::PiOver2;
    static constexpr Fix64 Epsilon = Fix64::Epsilon;
    static constexpr Fix64 Deg2Rad = Fix64::Deg2Rad;
    static constexpr Fix64 Rad2Deg = Fix64::Rad2Deg;

    static constexpr Fix64 Max(Fix64 val1, Fix64 val2) { return val1 > val2 ? val1 : val2; }
    static constexpr Fix64 Min(Fix64 val1, Fix64 val2) { return val1 < val2 ? val1 : val2; }
    static constexpr Fix64 Max(Fix64 val1, Fix64 val2, Fix64 val3) { return Max(Max(val1, val2), val3); }
    // The lower bound wins when the bounds cross.
    static constexpr Fix64 Clamp(Fix64 value, Fix64 min, Fix64 max) {
        const Fix64 t = value > max ? max : value;
        return t < min ? min : t;
    }

    static constexpr Fix64 Abs(Fix64 v) { return Fix64::Abs(v); }
    static constexpr int Sign(Fix64 v) { return Fix64::Sign(v); }
    static constexpr Fix64 Floor(Fix64 v) { return Fix64::Floor(v); }
    static constexpr Fix64 Round(Fix64 v) { return Fix64::Round(v); }
    // Unlike Fix64::Ceiling, this returns its argument unchanged; callers rely on that.
    static constexpr Fix64 Ceiling(Fix64 v) { return v; }
    static Fix64 Sqrt(Fix64 v) { return Fix64::Sqrt(v); }
    static Fix64 Sin(Fix64 v) { return Fix64::Sin(v); }
    static Fix64 Cos(Fix64 v) { return Fix64::Cos(v); }
    static Fix64 Tan(Fix64 v) { return Fix64::Tan(v); }
    static Fix64 Asin(Fix64 v) { return Fix64::Asin(v); }
    static Fix64 Acos(Fix64 v) { return Fix64::Acos(v); }
    static Fix64 Atan(Fix64 v) { return Fix64::Atan(v); }
    static Fix64 Atan2(Fix64 y, Fix64 x) { return Fix64::Atan2(y, x); }

    // Each element of the matrix through Abs (defined with FPMatrix).
    static void Absolute(const FPMatrix& matrix, FPMatrix& result);

    static constexpr Fix64 Distance(Fix64 value1, Fix64 value2) { return Abs(value1 - value2); }
    // The length of the vector (x, y, z), for any components: Sqrt(x*x + y*y + z*z) exactly while
    // that sum fits a Fix64 (every distance on a stage), and from components scaled down by a
    // power of two where the squares would wrap. Saturates at MaxValue; never throws.
    static Fix64 Length(Fix64 x, Fix64 y, Fix64 z);
    // amount is not clamped.
    static constexpr Fix64 Lerp(Fix64 value1, Fix64 value2, Fix64 amount) {
        return value1 + (value2 - value1) * amount;
    }
    static constexpr Fix64 Barycentric(Fix64 value1, Fix64 value2, Fix64 value3, Fix64 amount1, Fix64 amount2) {
        return (value1 + (value2 - value1) * amount1) + (value3 - value1) * amount2;
    }
    static constexpr Fix64 Hermite(Fix64 value1, Fix64 tangent1, Fix64 value2, Fix64 tangent2, Fix64 amount) {
        const Fix64 a = value1, b = value2, g = tangent1, h = tangent2, t = amount;
        if (t == Fix64::Zero) {
            return a;
        }
        if (t == Fix64::One) {
            return b;
        }
        const Fix64 t2 = t * t;
        const Fix64 t3 = t2 * t;
        return (Fix64(2) * a - Fix64(2) * b + h + g) * t3 + (Fix64(3) * b - Fix64(3) * a - Fix64(2) * g - h) * t2 +
               g * t + a;
    }
    static constexpr Fix64 SmoothStep(Fix64 value1, Fix64 value2, Fix64 amount) {
        return Hermite(value1, Fix64::Zero, value2, Fix64::Zero, Clamp(amount, Fix64::Zero, Fix64::One));
    }
    static constexpr Fix64 CatmullRom(Fix64 value1, Fix64 value2, Fix64 value3, Fix64 value4, Fix64 amount) {
        const Fix64 a = value1, b = value2, c = value3, d = value4, t = amount;
        const Fix64 t2 = t * t;
        const Fix64 t3 = t2 * t;
        return Fix64::Half * ((Fix64(2) * b + (c - a) * t) + (Fix64(2) * a - Fix64(5) * b + Fix64(4) * c - d) * t2 +
                              (Fix64(3) * b - a - Fix64(3) * c + d) * t3);
    }
};

} // namespace FPLibrary
