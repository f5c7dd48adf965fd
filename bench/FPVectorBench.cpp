// The hot vector operations of the fixed-point geometry, each beside the same operation on a
// plain double struct, over the same 1024 inputs in the same run.

#include "fixedmath/FPMatrix.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using FPLibrary::Fix64;
using FPLibrary::FPMatrix;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

// Times vector, quaternion and matrix operations on two number types through one shared harness.
// Fixed and Double offer the same static functions under the same names, so a benchmark body
// written once against Ops runs on either. Inputs<Ops> builds one set of operands per number type
// on first use, and RunOverInputs walks that set, handing the body an index for each operation.
// The registrations at the end put the fixed-point and double runs of an operation next to each
// other.
constexpr int kCount = 1024;

struct DoubleVector {
    double x, y, z;
};
// w is the scalar part. MakeMatrix and Rotate below do not normalize, so they give a pure rotation
// only for a quaternion of unit length.
struct DoubleQuaternion {
    double x, y, z, w;
};
// The first digit is the row and the second the column. Vectors multiply from the left as rows, so
// m11, m12, m13 is the image of the x axis.
struct DoubleMatrix {
    double m11, m12, m13, m21, m22, m23, m31, m32, m33;
};

// The fixed-point operations under test.
struct Fixed {
    using Scalar = Fix64;
    using Vector = FPVector;
    using Quaternion = FPQuaternion;
    using Matrix = FPMatrix;

    // The conversion from double happens only while the inputs are built, so its cost stays
    // outside the timed loops.
    static Scalar MakeScalar(double s) { return Fix64::FromDouble(s); }
    static Vector MakeVector(double x, double y, double z) { return {MakeScalar(x), MakeScalar(y), MakeScalar(z)}; }
    static Quaternion MakeQuaternion(double yaw, double pitch, double roll) {
        return FPQuaternion::CreateFromYawPitchRoll(MakeScalar(yaw), MakeScalar(pitch), MakeScalar(roll));
    }
    static Matrix MakeMatrix(const Quaternion& q) { return FPMatrix::CreateFromQuaternion(q); }

    static Vector Add(const Vector& a, const Vector& b) { return a + b; }
    static Vector Scale(const Vector& v, Scalar s) { return v * s; }
    static Scalar Dot(const Vector& a, const Vector& b) { return FPVector::Dot(a, b); }
    static Vector Cross(const Vector& a, const Vector& b) { return FPVector::Cross(a, b); }
    static Scalar SqrMagnitude(const Vector& v) { return v.sqrMagnitude(); }
    static Vector Normalize(const Vector& v) { return FPVector::Normalize(v); }
    static Scalar Distance(const Vector& a, const Vector& b) { return FPVector::Distance(a, b); }
    static Vector Rotate(const Quaternion& q, const Vector& v) { return q * v; }
    static Vector Transform(const Vector& v, const Matrix& m) { return FPVector::Transform(v, m); }
};

// The same operations on doubles: the baseline.
struct Double {
    using Scalar = double;
    using Vector = DoubleVector;
    using Quaternion = DoubleQuaternion;
    using Matrix = DoubleMatrix;

    static Scalar MakeScalar(double s) { return s; }
    static Vector MakeVector(double x, double y, double z) { return {x, y, z}; }
    static Quaternion MakeQuaternion(double yaw, double pitch, double roll) {
        // Half angles, as a quaternion needs: roll turns about z, pitch about x and yaw about y.
        const double sr = std::sin(roll / 2), cr = std::cos(roll / 2), sp = std::sin(pitch / 2),
                     cp = std::cos(pitch / 2), sy = std::sin(yaw / 2), cy = std::cos(yaw / 2);
        // With pitch and roll 0 this reduces to (0, sy, 0, cy); a yaw of 90 degrees gives about
        // (0, 0.707, 0, 0.707).
        return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
                cy * cp * cr + sy * sp * sr};
    }
    static Matrix MakeMatrix(const Quaternion& q) {
        const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, zw = q.z * q.w, zx = q.z * q.x,
                     yw = q.y * q.w, yz = q.y * q.z, xw = q.x * q.w;
        // Written row by row for row vectors, so the signs of the w terms are the transpose of the
        // column-vector form. For the 90 degree yaw above, yy and yw are both 0.5, so the first
        // row becomes (0, 0, -1).
        return {1 - 2 * (yy + zz), 2 * (xy + zw), 2 * (zx - yw), 2 * (xy - zw),    1 - 2 * (zz + xx),
                2 * (yz + xw),     2 * (zx + yw), 2 * (yz - xw), 1 - 2 * (yy + xx)};
    }

    static Vector Add(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    static Vector Scale(const Vector& v, Scalar s) { return {v.x * s, v.y * s, v.z * s}; }
    static Scalar Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector Cross(const Vector& a, const Vector& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Scalar SqrMagnitude(const Vector& v) { return Dot(v, v); }
    // One division and three multiplications instead of three divisions: (3, 4, 0) has squared
    // length 25 and is scaled by 0.2 to (0.6, 0.8, 0). The vector must not be zero, since 0 times
    // the infinite reciprocal is NaN.
    static Vector Normalize(const Vector& v) { return Scale(v, 1 / std::sqrt(SqrMagnitude(v))); }
    static Scalar Distance(const Vector& a, const Vector& b) {
        return std::sqrt(SqrMagnitude({a.x - b.x, a.y - b.y, a.z - b.z}));
    }
    static Vector Rotate(const Quaternion& q, const Vector& v) {
        // Doubling the components first puts the factor 2 of the rotation formula into every
        // product below, so xx here means 2 * x * x, unlike in MakeMatrix.
        const double X = 2 * q.x, Y = 2 * q.y, Z = 2 * q.z;
        const double xx = q.x * X, yy = q.y * Y, zz = q.z * Z, xy = q.x * Y, xz = q.x * Z, yz = q.y * Z, wx = q.w * X,
                     wy = q.w * Y, wz = q.w * Z;
        // Expands the rotation matrix in place instead of storing it. The 90 degree yaw has yy = 1
        // and wy = 1, which takes (1, 0, 0) to (0, 0, -1), the same result as Transform with the
        // matrix made from that quaternion.
        return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
    }
    static Vector Transform(const Vector& v, const Matrix& m) {
        // Row vector times matrix: each result component reads one column of m. Swapping rows and
        // columns here would apply the inverse rotation.
        return {v.x * m.m11 + v.y * m.m21 + v.z * m.m31, v.x * m.m12 + v.y * m.m22 + v.z * m.m32,
                v.x * m.m13 + v.y * m.m23 + v.z * m.m33};
    }
};

// The same pseudo-random inputs for both number types.
template <class Ops> struct Inputs {
    // The vectors run in parallel: index i picks the operands of one operation from each of them,
    // so they must keep equal lengths.
    std::vector<typename Ops::Vector> a, b;
    std::vector<typename Ops::Scalar> s;
    std::vector<typename Ops::Quaternion> q;
    std::vector<typename Ops::Matrix> m;

    Inputs() {
        // The seed is fixed and each number type starts its own generator, so a run repeats the
        // inputs of the run before it with the same standard library.
        std::mt19937 generator(1);
        // Coordinates within 100 of zero keep a squared distance at or below 3 * 200 * 200 =
        // 120,000, a length of about 346, far from the wrap that the squared-length variant of
        // Distance has to avoid. The angles are in radians and also serve as the scale factors.
        std::uniform_real_distribution<double> coordinate(-100, 100), angle(-3, 3);
        for (int i = 0; i < kCount; ++i) {
            a.push_back(Ops::MakeVector(coordinate(generator), coordinate(generator), coordinate(generator)));
            b.push_back(Ops::MakeVector(coordinate(generator), coordinate(generator), coordinate(generator)));
            s.push_back(Ops::MakeScalar(angle(generator)));
            q.push_back(Ops::MakeQuaternion(angle(generator), angle(generator), angle(generator)));
            // Made from the quaternion just added, so q[i] and m[i] hold the same rotation and the
            // Rotate and Transform benchmarks do the same work on the same vectors.
            m.push_back(Ops::MakeMatrix(q.back()));
        }
    }
    // One set per Ops, built on the first call and shared by every benchmark of that number type.
    static const Inputs& Get() {
        static const Inputs inputs;
        return inputs;
    }
};

// The body is a template parameter, so the compiler can inline it and no indirect call is timed
// with the operation.
template <class Ops, class Body> void RunOverInputs(benchmark::State& state, Body body) {
    // Fetched before the loop, so building the inputs is never part of the measured time.
    const Inputs<Ops>& in = Inputs<Ops>::Get();
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.a.size(); ++i) {
            // Without this the compiler could drop an operation whose result nobody reads.
            benchmark::DoNotOptimize(body(in, i));
        }
    }
    // One iteration covers kCount operations, so the reported time is for 1024 of them, while
    // items per second counts single operations.
    state.SetItemsProcessed(state.iterations() * kCount);
}

template <class Ops> void BM_VectorAdd(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Add(in.a[i], in.b[i]); });
}
template <class Ops> void BM_VectorScale(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Scale(in.a[i], in.s[i]); });
}
template <class Ops> void BM_VectorDot(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Dot(in.a[i], in.b[i]); });
}
template <class Ops> void BM_VectorCross(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Cross(in.a[i], in.b[i]); });
}
template <class Ops> void BM_VectorSqrMagnitude(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::SqrMagnitude(in.a[i]); });
}
template <class Ops> void BM_VectorNormalize(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Normalize(in.a[i]); });
}
template <class Ops> void BM_VectorDistance(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Distance(in.a[i], in.b[i]); });
}
// The square root of the squared length, which wraps past about 46,000 units: what Distance
// costs beside it.
void BM_VectorDistanceBySquaredLength(benchmark::State& state) {
    // Fixed-point only: it subtracts, squares and takes the root over the same pairs as
    // BM_VectorDistance, so the two times compare directly.
    RunOverInputs<Fixed>(state,
                         [](const auto& in, std::size_t i) { return Fix64::Sqrt((in.a[i] - in.b[i]).sqrMagnitude()); });
}
template <class Ops> void BM_VectorQuaternionRotate(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Rotate(in.q[i], in.a[i]); });
}
template <class Ops> void BM_VectorTransform(benchmark::State& state) {
    RunOverInputs<Ops>(state, [](const auto& in, std::size_t i) { return Ops::Transform(in.a[i], in.m[i]); });
}

} // namespace

BENCHMARK_TEMPLATE(BM_VectorAdd, Fixed);
BENCHMARK_TEMPLATE(BM_VectorAdd, Double);
BENCHMARK_TEMPLATE(BM_VectorScale, Fixed);
BENCHMARK_TEMPLATE(BM_VectorScale, Double);
BENCHMARK_TEMPLATE(BM_VectorDot, Fixed);
BENCHMARK_TEMPLATE(BM_VectorDot, Double);
BENCHMARK_TEMPLATE(BM_VectorCross, Fixed);
BENCHMARK_TEMPLATE(BM_VectorCross, Double);
BENCHMARK_TEMPLATE(BM_VectorSqrMagnitude, Fixed);
BENCHMARK_TEMPLATE(BM_VectorSqrMagnitude, Double);
BENCHMARK_TEMPLATE(BM_VectorNormalize, Fixed);
BENCHMARK_TEMPLATE(BM_VectorNormalize, Double);
BENCHMARK_TEMPLATE(BM_VectorDistance, Fixed);
// Registered between the two Distance runs, so that all three appear together in the results.
BENCHMARK(BM_VectorDistanceBySquaredLength);
BENCHMARK_TEMPLATE(BM_VectorDistance, Double);
BENCHMARK_TEMPLATE(BM_VectorQuaternionRotate, Fixed);
BENCHMARK_TEMPLATE(BM_VectorQuaternionRotate, Double);
BENCHMARK_TEMPLATE(BM_VectorTransform, Fixed);
BENCHMARK_TEMPLATE(BM_VectorTransform, Double);
