#pragma once

#include "host/Component.h"

#include <cstdint>

namespace Korvo3D {

// The state tracker of a spawned object: the frame loop steps its behaviours while the object
// is active, and the snapshots have it keep and give back its behaviours' state per frame. No
// spawned object has tracked behaviours yet, so this base steps, keeps and gives back nothing.
class MrFusion : public Component {
public:
    // Steps the object's own simulated behaviours, once per applied frame.
    virtual void UpdateBehaviours() {}
    // Keeps the behaviours' state of the frame (replacing one kept before).
    virtual void SaveState(std::int64_t /*frame*/) {}
    // Gives back the state kept for the frame.
    virtual void LoadState(std::int64_t /*frame*/) {}
};

} // namespace Korvo3D
