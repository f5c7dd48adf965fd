#pragma once

// The script of the scripted computer opponent: steps of buttons held for a number of frames.

#include "definitions/InputEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// One step of a script: the buttons held for a number of simulation steps.
struct SimpleAIStep {
    std::vector<ButtonPress> buttons;
    int frames = 0;
    bool showInInspector = false;
};

KORVO_RECORD_TYPE(SimpleAIStep);
KORVO_FIELDS(SimpleAIStep) {
    KORVO_FIELD(buttons);
    KORVO_FIELD(frames);
    KORVO_FIELD(showInInspector);
}

// A scripted opponent's behaviour (an authored asset, used by the challenges).
struct SimpleAIBehaviour {
    KORVO_ASSET;
    std::vector<std::shared_ptr<SimpleAIStep>> steps;
    bool blockAfterFirstHit = false;
    bool showInInspector = false;
    bool showStepsInInspector = false;
};

KORVO_RECORD_TYPE(SimpleAIBehaviour);
KORVO_FIELDS(SimpleAIBehaviour) {
    KORVO_FIELD(steps);
    KORVO_FIELD(blockAfterFirstHit);
    KORVO_FIELD(showInInspector);
    KORVO_FIELD(showStepsInInspector);
}

} // namespace Korvo3D
