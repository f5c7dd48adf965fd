/*
 * Holds the authored timings, push and stand-up buttons of a knock-down, with one
 * SubKnockdownOptions per kind gathered in KnockDownOptions. Both are plain data: the field lists
 * name their members for the field-list macros. Several settings exist twice, as a float or
 * Vector2 and as a fixed-point value with a leading underscore.
 */
#pragma once

// Knock-down timings per kind of knock-down.

#include "definitions/InputEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// One kind of knock-down: how long the fighter lies and stands up, and its fixed push.
struct SubKnockdownOptions {
    // The float and its fixed-point twin are independent members; nothing here keeps them equal,
    // so change both together.
    float knockedOutTime = 2;
    FPLibrary::Fix64 _knockedOutTime = 2;
    float standUpTime = 0.6f;
    // Built from the double 0.6, since the value is not a whole number like the 2 above.
    FPLibrary::Fix64 _standUpTime = FPLibrary::Fix64::FromDouble(0.6);
    // Has a value even while hideHitBoxes is false, so 10 alone does not mean that hiding is on.
    int hideHitBoxesOnFrame = 10;
    bool hideHitBoxes = false;
    bool editorToggle = false;
    bool hasQuickStand = false;
    Vector2 predefinedPushForce;
    FPLibrary::FPVector _predefinedPushForce;
    std::vector<ButtonPress> quickStandButtons;
    // Fixed-point only, with no float twin, as is maxDelayedStandTime.
    FPLibrary::Fix64 minQuickStandTime = 0;
    bool hasDelayedStand = false;
    std::vector<ButtonPress> delayedStandButtons;
    FPLibrary::Fix64 maxDelayedStandTime = 0;
};

KORVO_RECORD_TYPE(SubKnockdownOptions);
// Repeats the members by hand; a member added to the struct must be added here as well.
KORVO_FIELDS(SubKnockdownOptions) {
    KORVO_FIELD(knockedOutTime);
    KORVO_FIELD(_knockedOutTime);
    KORVO_FIELD(standUpTime);
    KORVO_FIELD(_standUpTime);
    KORVO_FIELD(hideHitBoxesOnFrame);
    KORVO_FIELD(hideHitBoxes);
    KORVO_FIELD(editorToggle);
    KORVO_FIELD(hasQuickStand);
    KORVO_FIELD(predefinedPushForce);
    KORVO_FIELD(_predefinedPushForce);
    KORVO_FIELD(quickStandButtons);
    KORVO_FIELD(minQuickStandTime);
    KORVO_FIELD(hasDelayedStand);
    KORVO_FIELD(delayedStandButtons);
    KORVO_FIELD(maxDelayedStandTime);
}

// The six kinds of knock-down; all null until authored.
struct KnockDownOptions {
    // Check for null before use. Copying KnockDownOptions copies the pointers, so both copies
    // share the same timings.
    std::shared_ptr<SubKnockdownOptions> air;
    std::shared_ptr<SubKnockdownOptions> high;
    std::shared_ptr<SubKnockdownOptions> highLow;
    std::shared_ptr<SubKnockdownOptions> sweep;
    std::shared_ptr<SubKnockdownOptions> crumple;
    std::shared_ptr<SubKnockdownOptions> wallbounce;
};

KORVO_RECORD_TYPE(KnockDownOptions);
KORVO_FIELDS(KnockDownOptions) {
    KORVO_FIELD(air);
    KORVO_FIELD(high);
    KORVO_FIELD(highLow);
    KORVO_FIELD(sweep);
    KORVO_FIELD(crumple);
    KORVO_FIELD(wallbounce);
}

} // namespace Korvo3D
