#pragma once

#include "host/Component.h"

namespace Korvo3D {

// The battle camera. So far only what the hub, the frame loop and the fighters ask of it: one
// step per simulated frame, a reset at each new round, the kill-cam that freezes it when the
// match is decided, and the speeds at which it follows the fighters, which a hit may change for
// a while.
class CameraScript : public Component {
public:
    // While set, the camera does not move.
    bool killCamMove = false;
    // How fast the camera moves and turns towards its target (presentation, like the camera).
    float movementSpeed = 0;
    float rotationSpeed = 0;

    virtual void DoFixedUpdate() {}
    virtual void ResetCam() {}

    void OverrideSpeed(float newMovement, float newRotation);
    // Back to the configured speeds.
    void RestoreSpeed();
};

} // namespace Korvo3D
