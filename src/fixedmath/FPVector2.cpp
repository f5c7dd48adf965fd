/*
 * Measures angles between 2D vectors, formats them as text, and converts them to 3D and to and
 * from the host's float vectors.
 */
#include "fixedmath/FPVector2.h"

#include "fixedmath/FPFormat.h"
#include "fixedmath/FPVector.h"

namespace FPLibrary {

Fix64 FPVector2::Angle(const FPVector2& a, const FPVector2& b) {
    // A zero vector normalizes to zero, so its angle to anything is Acos(0).
    return Fix64::Acos(Dot(a.normalized(), b.normalized())) * Fix64::Rad2Deg;
}

std::string FPVector2::ToString() const {
    return FPFormat::Components({x, y});
}

FPVector FPVector2::ToFPVector() const {
    return {x, y, Fix64::Zero};
}

FPVector2 FPVector2::ToFPVector2(const Korvo3D::Vector2& vector) {
    return {Fix64::FromFloat(vector.x), Fix64::FromFloat(vector.y)};
}

Korvo3D::Vector2 FPVector2::ToVector2() const {
    return {x.AsFloat(), y.AsFloat()};
}

} // namespace FPLibrary
