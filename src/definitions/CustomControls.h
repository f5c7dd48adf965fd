#pragma once

#include "definitions/InputEnums.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// Per-character control settings. Only the touch-control override is read during play: at
// match start the character's own touch controls are swapped in. The per-action buttons are
// kept with the character.
struct CustomControls {
    bool enabled = false;
    bool overrideInputs = false;
    ButtonPress walkForward = ButtonPress::Forward;
    ButtonPress walkBack = ButtonPress::Back;
    ButtonPress crouch = ButtonPress::Down;
    ButtonPress jump = ButtonPress::Up;
    ButtonPress button1 = ButtonPress::Button1;
    ButtonPress button2 = ButtonPress::Button2;
    ButtonPress button3 = ButtonPress::Button3;
    ButtonPress button4 = ButtonPress::Button4;
    ButtonPress button5 = ButtonPress::Button5;
    ButtonPress button6 = ButtonPress::Button6;
    ButtonPress button7 = ButtonPress::Button7;
    ButtonPress button8 = ButtonPress::Button8;
    ButtonPress button9 = ButtonPress::Button9;
    ButtonPress button10 = ButtonPress::Button10;
    ButtonPress button11 = ButtonPress::Button11;
    ButtonPress button12 = ButtonPress::Button12;
    bool overrideTouchControls = false;
    ResourceRef touchControls2Template; // the character's own touch controls
};
KORVO_RECORD_TYPE(CustomControls);
KORVO_FIELDS(CustomControls) {
    KORVO_FIELD(enabled);
    KORVO_FIELD(overrideInputs);
    KORVO_FIELD(walkForward);
    KORVO_FIELD(walkBack);
    KORVO_FIELD(crouch);
    KORVO_FIELD(jump);
    KORVO_FIELD(button1);
    KORVO_FIELD(button2);
    KORVO_FIELD(button3);
    KORVO_FIELD(button4);
    KORVO_FIELD(button5);
    KORVO_FIELD(button6);
    KORVO_FIELD(button7);
    KORVO_FIELD(button8);
    KORVO_FIELD(button9);
    KORVO_FIELD(button10);
    KORVO_FIELD(button11);
    KORVO_FIELD(button12);
    KORVO_FIELD(overrideTouchControls);
    KORVO_FIELD(touchControls2Template);
}

} // namespace Korvo3D
