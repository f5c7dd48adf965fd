#pragma once

#include "host/Component.h"

namespace Korvo3D {

// The state tracker of a spawned object: the frame loop steps its behaviours while the object
// is active, and the snapshots keep their tracked fields per frame. Until snapshots exist it
// tracks nothing and has no behaviours to step.
class MrFusion : public Component {
public:
    // Steps the object's own simulated behaviours, once per applied frame.
    virtual void UpdateBehaviours() {}
};

} // namespace Korvo3D
