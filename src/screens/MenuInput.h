#pragma once

#include "definitions/InputReferences.h"
#include "fixedmath/Fix64.h"
#include "input/InputEventsMap.h"

namespace Korvo3D {

// One step of a player's menu input: both axes and the edges (pressed now, not in the previous
// step) of the axes, of the confirm and cancel buttons and of Start.
struct MenuInput {
    FPLibrary::Fix64 horizontalAxis;
    FPLibrary::Fix64 verticalAxis;
    bool horizontalAxisDown = false;
    bool verticalAxisDown = false;
    bool confirmButtonDown = false;
    bool cancelButtonDown = false;
    bool startButtonDown = false;

    // Confirm and cancel are the configuration's confirm and cancel buttons.
    static MenuInput Read(const InputEventsMap& previous, const InputEventsMap& current);
};

} // namespace Korvo3D
