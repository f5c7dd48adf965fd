/*
 * Groups the tags that describe a move by attack, hit, speed, distance and gauge use. A new record
 * leaves every tag open, either through an Any value or through an any flag.
 */
#pragma once

#include "definitions/AIEnums.h"
#include "definitions/MoveEnums.h"
#include "util/FieldList.h"

namespace Korvo3D {

// Tags by which the computer opponents describe and choose moves; the fighter runtime does
// not read them.
struct MoveClassification {
    AttackType attackType = AttackType::Neutral;
    HitType hitType = HitType::Mid;
    FrameSpeed startupSpeed = FrameSpeed::Any;
    FrameSpeed recoverySpeed = FrameSpeed::Any;
    HitConfirmType hitConfirmType = HitConfirmType::Hit;
    CharacterDistance preferableDistance = CharacterDistance::Any;
    GaugeUsage gaugeUsage = GaugeUsage::Any;
    // AttackType, HitType and HitConfirmType have no Any value, so these flags express it. By
    // default attackType is Neutral but anyAttackType is true, so read the flag along with the
    // tag.
    bool anyAttackType = true;
    bool anyHitType = true;
    bool anyHitConfirmType = true;
};
KORVO_RECORD_TYPE(MoveClassification);
KORVO_FIELDS(MoveClassification) {
    KORVO_FIELD(attackType);
    KORVO_FIELD(hitType);
    KORVO_FIELD(startupSpeed);
    KORVO_FIELD(recoverySpeed);
    KORVO_FIELD(hitConfirmType);
    KORVO_FIELD(preferableDistance);
    KORVO_FIELD(gaugeUsage);
    KORVO_FIELD(anyAttackType);
    KORVO_FIELD(anyHitType);
    KORVO_FIELD(anyHitConfirmType);
}

} // namespace Korvo3D
