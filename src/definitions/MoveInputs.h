#pragma once

#include "definitions/InputEnums.h"
#include "fixedmath/Fix64.h"
#include "util/FieldList.h"

#include <vector>

namespace Korvo3D {

// The input that performs a move: a sequence of directions or buttons, then the execution
// buttons pressed together.
struct MoveInputs {
    bool chargeMove = false;                                            // the first button of the sequence must be held
    FPLibrary::Fix64 _chargeTiming = FPLibrary::Fix64::FromDouble(0.7); // seconds of charge
    bool allowInputLeniency = false;
    bool allowNegativeEdge = true;
    int leniencyBuffer = 3;
    bool onReleaseExecution = false;
    bool requireButtonPress = true;
    bool onPressExecution = true;
    std::vector<ButtonPress> buttonSequence;
    std::vector<ButtonPress> buttonExecution;
    bool editorToggle = false;
    bool buttonSequenceToggle = false;
    bool buttonExecutionToggle = false;
};
KORVO_RECORD_TYPE(MoveInputs);
KORVO_FIELDS(MoveInputs) {
    KORVO_FIELD(chargeMove);
    KORVO_FIELD(_chargeTiming);
    KORVO_FIELD(allowInputLeniency);
    KORVO_FIELD(allowNegativeEdge);
    KORVO_FIELD(leniencyBuffer);
    KORVO_FIELD(onReleaseExecution);
    KORVO_FIELD(requireButtonPress);
    KORVO_FIELD(onPressExecution);
    KORVO_FIELD(buttonSequence);
    KORVO_FIELD(buttonExecution);
    KORVO_FIELD(editorToggle);
    KORVO_FIELD(buttonSequenceToggle);
    KORVO_FIELD(buttonExecutionToggle);
}

} // namespace Korvo3D
