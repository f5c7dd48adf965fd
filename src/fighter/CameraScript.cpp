#include "fighter/CameraScript.h"

#include "definitions/CameraMovement.h"
#include "definitions/CameraOptions.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"

namespace Korvo3D {

void CameraScript::MoveCameraToLocation(const Vector3& position, const Vector3& rotation, float fieldOfView,
                                        float speed, std::string_view owner) {
    targetPosition = position;
    // Through the fixed-point rotation, so that every machine aims the shot alike.
    targetRotation = FPLibrary::FPQuaternion::Euler(FPLibrary::FPVector::ToFPVector(rotation)).ToQuaternion();
    targetFieldOfView = fieldOfView;
    freeCameraSpeed = speed;
    Take(owner);
}

void CameraScript::TakeForCinematic(const CameraMovement& shot, std::string_view owner) {
    cinematic = &shot;
    cinematicFreeze = cinematicFreeze || shot.freezePhysics;
    Take(owner);
}

void CameraScript::Take(std::string_view owner) {
    Korvo::simulated.freeCamera = true;
    Korvo::simulated.normalizedCam = false;
    lastOwner = owner;
}

void CameraScript::ReleaseCam() {
    cinematicFreeze = false;
    cinematic = nullptr;
    Korvo::simulated.freeCamera = false;
    lastOwner.clear();
}

void CameraScript::OverrideSpeed(float newMovement, float newRotation) {
    movementSpeed = newMovement;
    rotationSpeed = newRotation;
}

void CameraScript::RestoreSpeed() {
    const std::shared_ptr<CameraOptions> unauthored;
    const CameraOptions& options = AuthoredRecord(Korvo::config != nullptr ? Korvo::config->cameraOptions : unauthored);
    movementSpeed = options.movementSpeed;
    rotationSpeed = options.rotationSpeed;
}

} // namespace Korvo3D
