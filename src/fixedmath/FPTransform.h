#pragma once

#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Space.h"
#include "fixedmath/Vector3.h"

namespace FPLibrary {

// The simulated position, rotation and scale of a scene object. The simulation moves it; the
// owner pushes the result to the host object (UpdateTransform for the position). A plain value:
// copying it is copying its fields.
//
// A new transform is all zero, rotation included. The zero rotation maps every vector to itself
// in the self-relative Translate, so an unrotated transform moves along the world axes; it also
// absorbs Rotate (zero times anything is zero), so a transform that is to rotate must be given a
// real rotation first.
class FPTransform {
public:
    constexpr FPTransform() = default;
    constexpr FPTransform(const FPVector& position, const FPQuaternion& rotation, const FPVector& scale)
        : _position(position), _rotation(rotation), _scale(scale) {}

    constexpr FPVector& position() { return _position; }
    constexpr const FPVector& position() const { return _position; }
    constexpr FPQuaternion& rotation() { return _rotation; }
    constexpr const FPQuaternion& rotation() const { return _rotation; }
    constexpr FPVector& scale() { return _scale; }
    constexpr const FPVector& scale() const { return _scale; }

    // Self: the translation is turned by this transform's rotation before it is added.
    void Translate(const FPVector& translation, Space relativeTo = Space::Self);
    void Translate(Fix64 x, Fix64 y, Fix64 z, Space relativeTo = Space::Self) {
        Translate(FPVector(x, y, z), relativeTo);
    }
    // The translation turned by the other transform's rotation.
    void Translate(const FPVector& translation, const FPTransform& relativeTo);

    // Euler angles in degrees. Self: applied after this rotation; world: before it.
    void Rotate(const FPVector& eulerAngles, Space relativeTo = Space::Self);
    void Rotate(Fix64 x, Fix64 y, Fix64 z, Space relativeTo = Space::Self) { Rotate(FPVector(x, y, z), relativeTo); }
    // angle in degrees about axis.
    void Rotate(const FPVector& axis, Fix64 angle, Space relativeTo = Space::Self);
    void RotateAround(const FPVector& axis, Fix64 angle) { Rotate(axis, angle); }
    // Moves the position around point, then turns the rotation by the same angle.
    void RotateAround(const FPVector& point, const FPVector& axis, Fix64 angle);

    void LookAt(const FPVector& target);
    void LookAt(const FPTransform& target) { LookAt(target._position); }

    FPVector forward() const { return Turned(FPVector::forward); }
    FPVector right() const { return Turned(FPVector::right); }
    FPVector up() const { return Turned(FPVector::up); }
    FPVector eulerAngles() const { return _rotation.eulerAngles(); }

    // Pushes the position to the host object; rotation and scale are pushed by the owner.
    void UpdateTransform(Korvo3D::Vector3& hostPosition) const { hostPosition = _position.ToVector(); }

    friend constexpr bool operator==(const FPTransform& a, const FPTransform& b) = default;

private:
    // v turned by this transform's rotation, through the rotation's matrix.
    FPVector Turned(const FPVector& v) const {
        return FPVector::Transform(v, FPMatrix::CreateFromQuaternion(_rotation));
    }
    void ApplyRotation(const FPQuaternion& turn, Space relativeTo);

    FPVector _position;
    FPQuaternion _rotation;
    FPVector _scale;
};

} // namespace FPLibrary
