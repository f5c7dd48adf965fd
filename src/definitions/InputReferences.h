#pragma once

// One authored binding of a logical input to a device input.

#include "definitions/CharacterEnums.h"
#include "definitions/InputEnums.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <string>

namespace Korvo3D {

// A logical input: an axis or a button, the device names it is read under, and the add-on's
// key names. The icons are for input displays only.
struct InputReferences {
    InputType inputType{};
    std::string inputButtonName;
    ButtonPress engineRelatedButton = ButtonPress::Forward;
    std::string joystickAxisName;
    std::string addonPositiveKeyName;
    std::string addonPositiveDefaultKey;
    std::string addonPositiveAlternativeKey;
    std::string addonNegativeKeyName;
    std::string addonNegativeDefaultKey;
    std::string addonNegativeAlternativeKey;
    ResourceRef inputViewerIcon1;
    ResourceRef inputViewerIcon2;
    ResourceRef activeIcon;

    InputReferences Clone() const;
};

KORVO_RECORD_TYPE(InputReferences);
KORVO_FIELDS(InputReferences) {
    KORVO_FIELD(inputType);
    KORVO_FIELD(inputButtonName);
    KORVO_FIELD(engineRelatedButton);
    KORVO_FIELD(joystickAxisName);
    KORVO_FIELD(addonPositiveKeyName);
    KORVO_FIELD(addonPositiveDefaultKey);
    KORVO_FIELD(addonPositiveAlternativeKey);
    KORVO_FIELD(addonNegativeKeyName);
    KORVO_FIELD(addonNegativeDefaultKey);
    KORVO_FIELD(addonNegativeAlternativeKey);
    KORVO_FIELD(inputViewerIcon1);
    KORVO_FIELD(inputViewerIcon2);
    KORVO_FIELD(activeIcon);
}
KORVO_CLONEABLE(InputReferences)

} // namespace Korvo3D
