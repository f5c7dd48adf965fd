#include "fighter/CameraScript.h"

#include "definitions/CameraOptions.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"

namespace Korvo3D {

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
