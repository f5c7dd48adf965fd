#pragma once

#include "host/Component.h"

namespace Korvo3D {

// A fighter's physics. So far only what the round flow asks of it: whether the fighter stands
// on the ground (a round is decided only once both do).
class PhysicsScript : public Component {
public:
    virtual bool IsGrounded() const { return true; }
};

} // namespace Korvo3D
