/*
 * Moves and turns a transform in place, either along its own axes or along the world's. Both
 * Rotate forms build a quaternion and meet in ApplyRotation, which RotateAround also reaches after
 * moving the position.
 */
#include "fixedmath/FPTransform.h"

#include "fixedmath/FPMatrix.h"

namespace FPLibrary {

void FPTransform::Translate(const FPVector& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        _position += translation;
    } else {
        Translate(translation, *this);
    }
}

void FPTransform::Translate(const FPVector& translation, const FPTransform& relativeTo) {
    _position += relativeTo.Turned(translation);
}

void FPTransform::Rotate(const FPVector& eulerAngles, Space relativeTo) {
    ApplyRotation(FPQuaternion::Euler(eulerAngles), relativeTo);
}

void FPTransform::Rotate(const FPVector& axis, Fix64 angle, Space relativeTo) {
    ApplyRotation(FPQuaternion::AngleAxis(angle, axis), relativeTo);
}

void FPTransform::RotateAround(const FPVector& point, const FPVector& axis, Fix64 angle) {
    // The matrix takes radians while Rotate below takes degrees, so only this use of the angle is
    // converted.
    const FPMatrix turn = FPMatrix::AngleAxis(angle * Fix64::Deg2Rad, axis);
    _position = point + FPVector::Transform(_position - point, turn);
    Rotate(axis, angle);
}

void FPTransform::LookAt(const FPVector& target) {
    _rotation = FPQuaternion::CreateFromMatrix(FPMatrix::CreateFromLookAt(_position, target));
}

void FPTransform::ApplyRotation(const FPQuaternion& turn, Space relativeTo) {
    _rotation = relativeTo == Space::Self ? _rotation * turn : turn * _rotation;
    // Fixed-point products round, and without this the rotation's length would drift over many
    // small turns.
    _rotation.Normalize();
}

} // namespace FPLibrary
