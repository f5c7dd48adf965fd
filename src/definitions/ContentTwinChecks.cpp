/*
 * Checks that fixed-point fields agree with the floating-point fields paired with them in a record
 * type. For each record met in the walk over an entry, both sides of a pair are unpacked into
 * component lists in the same order and compared one by one. A difference beyond what rounding
 * explains becomes an error at the fixed-point field's path.
 */
#include "definitions/ContentChecks.h"

#include "definitions/ContentText.h"
#include "definitions/RecordWalk.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace Korvo3D {

namespace {

// The value of one raw step, 2^-32: a raw value of 2147483648 stands for 0.5.
constexpr double kRawUnit = 1.0 / 4294967296.0;

// The largest difference between a raw value and its float twin that the conversion between
// them explains: the float's own rounding (one unit in its last place) and the raw's truncation.
template <class F> double TwinTolerance(F value) {
    // The magnitude makes the gap the one away from zero, alike for both signs. For 1.0f it is
    // 2^-23, about 1.2e-7; near zero it all but vanishes and the raw unit dominates.
    const F magnitude = std::fabs(value);
    const F next = std::nextafter(magnitude, std::numeric_limits<F>::infinity());
    return static_cast<double>(next - magnitude) + kRawUnit;
}

// Up to four components of a value, for comparing twins.
template <class T> struct Components4 {
    std::array<T, 4> values{};
    std::size_t count = 0;
    // There is no bounds check, so a caller may add at most four values.
    void Add(T value) { values[count++] = value; }
};

// The component order must match that of Floats, since the two lists are compared by position. A
// kind not listed here gives an empty list, and its pair is then not compared.
Components4<std::int64_t> Raws(ValueKind kind, const void* v) {
    Components4<std::int64_t> c;
    const auto add = [&c](std::initializer_list<FPLibrary::Fix64> values) {
        for (const auto value : values) {
            c.Add(value.RawValue());
        }
    };
    switch (kind) {
    case ValueKind::Fix64:
        add({*static_cast<const FPLibrary::Fix64*>(v)});
        break;
    case ValueKind::FPVector: {
        const auto& p = *static_cast<const FPLibrary::FPVector*>(v);
        add({p.x, p.y, p.z});
        break;
    }
    case ValueKind::FPVector2: {
        const auto& p = *static_cast<const FPLibrary::FPVector2*>(v);
        add({p.x, p.y});
        break;
    }
    case ValueKind::FPQuaternion: {
        const auto& q = *static_cast<const FPLibrary::FPQuaternion*>(v);
        add({q.x, q.y, q.z, q.w});
        break;
    }
    case ValueKind::FPRect: {
        const auto& r = *static_cast<const FPLibrary::FPRect*>(v);
        add({r.x, r.y, r.width, r.height});
        break;
    }
    default:
        break;
    }
    return c;
}

Components4<double> Floats(ValueKind kind, const void* v) {
    Components4<double> c;
    const auto add = [&c](std::initializer_list<float> values) {
        for (const float value : values) {
            // Widening to double is exact, so the comparison can later narrow the value back to
            // the same float.
            c.Add(static_cast<double>(value));
        }
    };
    switch (kind) {
    case ValueKind::Float:
        add({*static_cast<const float*>(v)});
        break;
    case ValueKind::Double:
        // Added directly, because the lambda takes floats and would round a double.
        c.Add(*static_cast<const double*>(v));
        break;
    case ValueKind::Vector2: {
        const auto& p = *static_cast<const Vector2*>(v);
        add({p.x, p.y});
        break;
    }
    case ValueKind::Vector3: {
        const auto& p = *static_cast<const Vector3*>(v);
        add({p.x, p.y, p.z});
        break;
    }
    case ValueKind::Quaternion: {
        const auto& q = *static_cast<const Quaternion*>(v);
        add({q.x, q.y, q.z, q.w});
        break;
    }
    case ValueKind::Rect: {
        const auto& r = *static_cast<const Rect*>(v);
        add({r.x, r.y, r.width, r.height});
        break;
    }
    default:
        break;
    }
    return c;
}

// One record's twins, at `path` in the asset.
void CheckRecordTwins(const RecordType& type, const void* record, const std::string& path, FileChecks& checks) {
    for (const auto& twin : type.twins) {
        const FieldInfo& fixedField = type.fields[twin.fixedField];
        const FieldInfo& floatField = type.fields[twin.floatField];
        const auto raws = Raws(fixedField.type->kind, fixedField.access->Get(record));
        const auto floats = Floats(floatField.type->kind, floatField.access->Get(record));
        const bool isDouble = floatField.type->kind == ValueKind::Double;
        for (std::size_t c = 0; c < raws.count && c < floats.count; ++c) {
            // The cast is exact for raw values up to 2^53, which is 2097152 in real terms, and
            // scaling by a power of two adds no rounding.
            const double raw = static_cast<double>(raws.values[c]) * kRawUnit;
            // The gap must be measured in the type the field stores. A raw value of 429496729 and
            // 0.1f differ by about 1.6e-9, which is within the float tolerance of about 7.7e-9 but
            // beyond the double one of about 2.3e-10.
            const double tolerance =
                isDouble ? TwinTolerance(floats.values[c]) : TwinTolerance(static_cast<float>(floats.values[c]));
            if (std::fabs(raw - floats.values[c]) > tolerance) {
                // The letter is picked by position, so a rectangle's width and height are reported
                // as z and w. A single value gets no letter.
                const std::string where = raws.count > 1 ? std::string(" in component ") + "xyzw"[c] : std::string();
                checks.Error(path + ContentText::PointerStep(fixedField.key),
                             "raw value " + std::to_string(raws.values[c]) + " (" + ContentText::ShortestDouble(raw) +
                                 ") disagrees with \"" + std::string(floatField.key) + "\" (" +
                                 ContentText::ShortestDouble(floats.values[c]) + ")" + where +
                                 "; the simulation reads \"" + std::string(fixedField.key) + "\"");
                // One error per pair is enough, so the first component that disagrees ends this
                // pair; the next pair is still checked.
                break;
            }
        }
    }
}

} // namespace

// The callback uses the type and path it is handed, not the entry's own, so an error names the
// record where the pair was found.
void CheckTwins(const ContentPack::Entry& entry, FileChecks& checks) {
    WalkRecords(entry.kind->type(), entry.object.get(),
                [&](const RecordType& type, const void* record, const std::string& path) {
                    CheckRecordTwins(type, record, path, checks);
                });
}

} // namespace Korvo3D
