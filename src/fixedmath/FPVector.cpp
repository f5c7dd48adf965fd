/*
 * Measures angles between 3D vectors, formats them as text and converts them to and from the
 * host's float vectors.
 */
#include "fixedmath/FPVector.h"

#include "fixedmath/FPFormat.h"

namespace FPLibrary {

Fix64 FPVector::Angle(const FPVector& a, const FPVector& b) {
    // Unit vectors make the dot product the cosine; a zero vector stays zero, giving Acos(0),
    // about 90 degrees.
    return Fix64::Acos(Dot(a.normalized(), b.normalized())) * Fix64::Rad2Deg;
}

std::string FPVector::ToString() const {
    return FPFormat::Components({x, y, z});
}

FPVector FPVector::ToFPVector(const Korvo3D::Vector3& vector) {
    return {Fix64::FromFloat(vector.x), Fix64::FromFloat(vector.y), Fix64::FromFloat(vector.z)};
}

Korvo3D::Vector3 FPVector::ToVector() const {
    return {x.AsFloat(), y.AsFloat(), z.AsFloat()};
}

Korvo3D::Vector2 FPVector::ToVector2() const {
    return {x.AsFloat(), y.AsFloat()};
}

} // namespace FPLibrary
