/*
 * Moves the battle camera one fixed-point step at a time, either framing both fighters or gliding
 * to a shot's target. DoFixedUpdate waits until both fighters exist, then lets the freeCamera flag
 * choose between Follow and GlideToShot. Take raises that flag for a shot and ReleaseCam lowers it
 * without touching the pose, so following resumes from wherever the shot ended. Both paths cover a
 * fraction of the remaining way per step, so the camera slows as it nears its target. RestoreSpeed
 * or OverrideSpeed supplies the speeds Follow uses.
 */
#include "fighter/CameraScript.h"

#include "definitions/CameraMovement.h"
#include "definitions/CameraOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/ControlsScript.h"
#include "fixedmath/FPMath.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

const CameraOptions& Options() {
    // Without a config this null record is passed on, so AuthoredRecord answers with the default
    // options.
    static const std::shared_ptr<CameraOptions> unauthored;
    return AuthoredRecord(Korvo::config != nullptr ? Korvo::config->cameraOptions : unauthored);
}

// Interpolation factors are limited to 0..1: a fast speed arrives, it never overshoots.
Fix64 Factor(Fix64 t) {
    return FPMath::Clamp(t, Fix64::Zero, Fix64::One);
}

// A shot's speed of 1 covers this much of the remaining way per second.
const Fix64 ShotPace = Fix64::FromRaw(7730941132); // 1.8

// Closer than this (in quaternion dot product from 1) the rotation counts as arrived.
const Fix64 ArrivedRotation = Fix64::FromRaw(64);

} // namespace

void CameraScript::ResetCam() {
    const CameraOptions& options = Options();
    position = options._initialDistance;
    rotation = FPQuaternion::Euler(options._initialRotation);
    fieldOfView = options._initialFieldOfView;
}

// Changes nothing until both fighters exist, so DoFixedUpdate can retry it on each step.
bool CameraScript::SetUp() {
    const ControlsScript* first = Korvo::GetControlsScript(1);
    const ControlsScript* second = Korvo::GetControlsScript(2);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    ResetCam();
    // Measured here and not in ResetCam, so a pose reset keeps the same zoom reference.
    standardDistance = FPVector::Distance(first->RootPosition(), second->RootPosition());
    currentLookAtPosition = (first->RootPosition() + second->RootPosition()) / Fix64(2);
    Korvo::simulated.freeCamera = false;
    setUp = true;
    return true;
}

void CameraScript::DoFixedUpdate() {
    if (killCamMove || (!setUp && !SetUp())) {
        return;
    }
    if (Korvo::simulated.freeCamera) {
        GlideToShot();
    } else {
        Follow();
    }
}

void CameraScript::GlideToShot() {
    // A shot of the camera editor glides to its target; the other kinds hold the camera where
    // it was while their own rig plays.
    if (cinematic != nullptr && cinematic->cinematicType != CinematicType::CameraEditor) {
        return;
    }
    // With a speed of 1 and a step of 1/60 second, t is 0.03: each step covers 3% of what remains.
    const Fix64 t = Factor(Korvo::_fixedDeltaTime * freeCameraSpeed * ShotPace);
    fieldOfView = FPMath::Lerp(fieldOfView, targetFieldOfView, t);
    position = FPVector::Lerp(position, targetPosition, t);
    rotation = FPQuaternion::Slerp(rotation, targetRotation, t);
}

void CameraScript::Follow() {
    const ControlsScript* first = Korvo::GetControlsScript(1);
    const ControlsScript* second = Korvo::GetControlsScript(2);
    if (first == nullptr || second == nullptr) {
        return;
    }
    const CameraOptions& options = Options();
    const FPVector one = first->RootPosition();
    const FPVector two = second->RootPosition();
    const FPVector mid = (one + two) / Fix64(2);
    const FPVector offset = options._initialDistance;
    FPVector target(mid.x + offset.x, mid.y + offset.y, Fix64::Zero);
    if (options.followJumpingCharacter) {
        // Half the height difference on top of the midpoint gives the higher fighter's height: at
        // 0 and 4 the midpoint is 2, and adding 2 gives 4.
        target.y += Fix64::Abs(one.y - two.y) * Fix64::Half;
    }
    if (Korvo::config != nullptr && Korvo::config->selectedStage != nullptr) {
        // The camera stays over the stage: its edge is never framed from beyond it.
        const StageOptions& stage = *Korvo::config->selectedStage;
        const Fix64 margin(8);
        const Fix64 left = stage._leftBoundary + margin;
        const Fix64 right = stage._rightBoundary - margin;
        // Boundaries of -20 and 20 allow -12 to 12. On a stage narrower than twice the margin the
        // limits cross (-5 and 5 give 3 and -3), so the camera takes the stage's centre.
        target.x = left <= right ? FPMath::Clamp(target.x, left, right)
                                 : (stage._leftBoundary + stage._rightBoundary) / Fix64(2);
    }
    // The camera backs off by as much as the fighters have separated since set-up: with an offset
    // of -10 and a standard distance of 4, a distance of 6 gives -12. The zoom limits are negated
    // because the camera sits on the negative z side.
    target.z =
        FPMath::Clamp(offset.z - FPVector::Distance(one, two) + standardDistance, -options._maxZoom, -options._minZoom);

    const Fix64 dt = Korvo::_fixedDeltaTime;
    const Fix64 move = Factor(dt * movementSpeed);
    fieldOfView = FPMath::Lerp(fieldOfView, options._initialFieldOfView, move);
    position = FPVector::Lerp(position, target, move);
    const FPQuaternion standard = FPQuaternion::Euler(options._initialRotation);
    // The turn uses the configured speed, so OverrideSpeed does not change its pace.
    rotation = FPQuaternion::Slerp(rotation, standard, Factor(dt * options._movementSpeed));
    // The absolute value is needed because a quaternion and its negation are the same rotation.
    // Snapping ends an approach that would otherwise only get closer.
    if (Fix64::One - Fix64::Abs(FPQuaternion::Dot(rotation, standard)) <= ArrivedRotation) {
        rotation = standard;
        Korvo::simulated.normalizedCam = true;
    }
    if (options.enableLookAt) {
        const FPVector look = mid + options._rotationOffSet;
        currentLookAtPosition = FPVector::Lerp(currentLookAtPosition, look, Factor(dt * rotationSpeed));
        const FPVector forward = currentLookAtPosition - position;
        // A camera exactly on the look-at point has no direction to face, so it keeps the rotation
        // from above.
        if (forward.magnitude() > Fix64::Zero) {
            rotation = FPQuaternion::LookRotation(forward, FPVector::up);
        }
    }
}

// Only the target changes here; the pose starts moving at the next step.
void CameraScript::MoveCameraToLocation(const FPVector& shotPosition, const FPVector& shotRotation,
                                        Fix64 shotFieldOfView, Fix64 speed, std::string_view owner) {
    targetPosition = shotPosition;
    targetRotation = FPQuaternion::Euler(shotRotation);
    targetFieldOfView = shotFieldOfView;
    freeCameraSpeed = speed;
    Take(owner);
}

void CameraScript::TakeForCinematic(const CameraMovement& shot, std::string_view owner) {
    // Only the address is kept, so the shot must outlive its use here, until ReleaseCam or another
    // shot replaces it.
    cinematic = &shot;
    // A freeze already set survives a later shot that does not ask for one; ReleaseCam clears it.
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

void CameraScript::OverrideSpeed(Fix64 newMovement, Fix64 newRotation) {
    movementSpeed = newMovement;
    rotationSpeed = newRotation;
}

void CameraScript::RestoreSpeed() {
    const CameraOptions& options = Options();
    movementSpeed = options._movementSpeed;
    rotationSpeed = options._rotationSpeed;
}

} // namespace Korvo3D
