#pragma once

#include "host/Component.h"

namespace Korvo3D {

// The battle camera. So far only what the hub and the frame loop ask of it: one step per
// simulated frame, a reset at each new round, and the kill-cam that freezes it when the match
// is decided.
class CameraScript : public Component {
public:
    // While set, the camera does not move.
    bool killCamMove = false;

    virtual void DoFixedUpdate() {}
    virtual void ResetCam() {}
};

} // namespace Korvo3D
