#pragma once

#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "host/Component.h"
#include "util/Handle.h"

#include <string>
#include <string_view>

namespace Korvo3D {

struct CameraMovement;

// What a rollback restores of the battle camera: plain values. The owner is a fighter object's
// name, short enough that copying it allocates nothing.
struct CameraScriptState {
    // While set, the camera does not move.
    bool killCamMove = false;
    // The owner's cinematic froze the fighters' physics; cleared when the camera is released.
    bool cinematicFreeze = false;
    // The fighter object that took the camera for a cinematic; empty while none holds it.
    std::string lastOwner;
    // The cinematic the owner's move plays; its kind says whether the camera glides to the
    // target below or follows the cinematic's own camera parent.
    const CameraMovement* cinematic = nullptr;
    // Where the shot glides to: the camera's position, rotation, field of view, and how fast.
    FPLibrary::FPVector targetPosition;
    FPLibrary::FPQuaternion targetRotation = FPLibrary::FPQuaternion::identity;
    FPLibrary::Fix64 targetFieldOfView;
    FPLibrary::Fix64 freeCameraSpeed;
    // The camera itself: its pose and field of view (vertical, degrees), in fixed point so that
    // every machine frames the fight alike and a rollback puts the camera back exactly.
    FPLibrary::FPVector position;
    FPLibrary::FPQuaternion rotation = FPLibrary::FPQuaternion::identity;
    FPLibrary::Fix64 fieldOfView;
    // The smoothed point the camera turns to when it looks at the fighters.
    FPLibrary::FPVector currentLookAtPosition;
    // The fighters' distance when the camera first framed them: the zoom is measured from it.
    FPLibrary::Fix64 standardDistance;
    // The camera has found both fighters and taken its start pose.
    bool setUp = false;
    // How fast the camera moves and turns towards its target while it follows the fighters. A
    // hit may change them for a while, and a rollback across that hit must see the speeds the
    // frame had, or the camera replays on another path.
    FPLibrary::Fix64 movementSpeed;
    FPLibrary::Fix64 rotationSpeed;
};

// The battle camera: one step per simulated frame, a reset at each new round, the kill-cam that
// freezes it when the match is decided, the speeds at which it follows the fighters, and the
// cinematic shots a fighter's move takes it for.
// While a shot holds it (the hub's freeCamera) it stops following the fighters; releasing it
// gives it back to them. Drawing the shot is the host camera's; this keeps what it needs.
class CameraScript : public Component, public Handled, public CameraScriptState {
public:
    // One step: nothing while killed; gliding to the shot's target while a shot holds the
    // camera; otherwise framing both fighters.
    virtual void DoFixedUpdate();
    // The round's start pose: the configured offset, rotation and field of view.
    virtual void ResetCam();

    // Starts (or retargets) a shot for `owner`; the rotation is in Euler degrees.
    void MoveCameraToLocation(const FPLibrary::FPVector& shotPosition, const FPLibrary::FPVector& shotRotation,
                              FPLibrary::Fix64 shotFieldOfView, FPLibrary::Fix64 speed, std::string_view owner);
    // Takes the camera for a fighter's cinematic, whatever its kind (a shot of the camera editor
    // also gives its target through MoveCameraToLocation); a cinematic that freezes physics
    // marks the freeze until the release.
    void TakeForCinematic(const CameraMovement& shot, std::string_view owner);
    // Ends the shot: the camera follows the fighters again.
    void ReleaseCam();

    void SetCameraOwner(std::string_view owner) { lastOwner = owner; }
    const std::string& GetCameraOwner() const { return lastOwner; }

    // A hit's own speeds, until RestoreSpeed.
    void OverrideSpeed(FPLibrary::Fix64 newMovement, FPLibrary::Fix64 newRotation);
    // Back to the configured speeds.
    void RestoreSpeed();

    CameraScriptState SaveState() const { return *this; }
    void LoadState(const CameraScriptState& state) { static_cast<CameraScriptState&>(*this) = state; }

private:
    void Take(std::string_view owner);
    // Finds the fighters and takes the start pose; false while either is missing.
    bool SetUp();
    void Follow();
    void GlideToShot();
};

} // namespace Korvo3D
