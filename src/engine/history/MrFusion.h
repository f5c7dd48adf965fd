#pragma once

#include "engine/history/RecordVar.h"
#include "host/Component.h"

#include <vector>

namespace Korvo3D {

// The state tracker of a spawned object. The frame loop steps the object's behaviours through
// it while the object is shown, and the snapshots have it copy the recorded members of the
// object's KorvoInterface components into the frame's state and back. The state itself holds
// those values, so the frame history, the digest and the sync test see them like any other
// field, and a frame the history has dropped takes its values with it.
//
// It looks for its object's (and the object's children's) behaviours and interfaces when it is
// first used, which is after whoever spawned the object has added them.
class MrFusion : public Component {
public:
    // Steps the object's behaviours, once per applied frame, in the order they were found.
    void UpdateBehaviours();
    // Writes the recorded members of every interface into `into` (one entry each, in the order
    // they were found), reusing its storage.
    void SaveState(std::vector<KorvoNetcode::TrackableState>& into);
    // Gives back what SaveState wrote. Entries of interfaces the object no longer has are
    // skipped; a member whose name or kind does not match what its interface records now is
    // logged and left as it is.
    void LoadState(const std::vector<KorvoNetcode::TrackableState>& from);

    const std::vector<KorvoNetcode::KorvoInterface*>& korvoInterfaces();
    const std::vector<KorvoNetcode::KorvoBehaviour*>& korvoBehaviours();

private:
    void Collect();

    bool _collected = false;
    std::vector<KorvoNetcode::KorvoInterface*> _korvoInterfaces;
    std::vector<KorvoNetcode::KorvoBehaviour*> _korvoBehaviours;
};

} // namespace Korvo3D
