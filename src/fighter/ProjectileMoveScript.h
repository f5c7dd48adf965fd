#pragma once

#include "host/Component.h"

namespace Korvo3D {

// A projectile in flight. So far only what the round flow asks of it: it can be told to go
// (destroyMe) and says when it is gone.
class ProjectileMoveScript : public Component {
public:
    bool destroyMe = false;

    virtual bool IsDestroyed() const { return destroyMe; }
};

} // namespace Korvo3D
