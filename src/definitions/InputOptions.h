#pragma once

// Input devices and the menu buttons.

#include "definitions/InputEnums.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// Which input source the controllers use, the add-ons' settings and the menu buttons.
struct InputOptions {
    InputManagerType inputManagerType = InputManagerType::HostInputManager;
    bool addonAllowDuplicates = false;
    float addonGravity = 3;
    float addonSensitivity = 3;
    float addonDeadZone = 0.001f;
    ResourceRef addonSkin;
    ResourceRef touchControlsTemplate;
    ResourceRef touchControls2Template;
    float touchControlsDeadZone = 0.5f;
    // Axis values are reduced to -1, 0 or 1 before they enter the simulation.
    bool forceDigitalInput = true;
    ButtonPress confirmButton = ButtonPress::Forward;
    ButtonPress cancelButton = ButtonPress::Forward;
};

KORVO_RECORD_TYPE(InputOptions);
KORVO_FIELDS(InputOptions) {
    KORVO_FIELD(inputManagerType);
    KORVO_FIELD(addonAllowDuplicates);
    KORVO_FIELD(addonGravity);
    KORVO_FIELD(addonSensitivity);
    KORVO_FIELD(addonDeadZone);
    KORVO_FIELD(addonSkin);
    KORVO_FIELD(touchControlsTemplate);
    KORVO_FIELD(touchControls2Template);
    KORVO_FIELD(touchControlsDeadZone);
    KORVO_FIELD(forceDigitalInput);
    KORVO_FIELD(confirmButton);
    KORVO_FIELD(cancelButton);
}

} // namespace Korvo3D
