/*
 * Plain data for blocking and parrying: the options for blocked hits come first, then those for
 * parried hits, then the push. Both types start at None and both effect overrides start off.
 */
#pragma once

// Blocking and parrying.

#include "definitions/CombatEnums.h"
#include "definitions/GameEnums.h"
#include "definitions/HitOptions.h"
#include "definitions/InputEnums.h"
#include "fixedmath/Color.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// How fighters block and parry, and the effects of blocked and parried hits.
struct BlockOptions {
    BlockType blockType = BlockType::None;
    bool allowAirBlock = false;
    bool ignoreAppliedForceBlock = false;
    bool allowMoveCancel = false;
    ResourceRef blockTemplate;
    float blockKillTime = 0;
    ResourceRef blockSound;
    bool overrideBlockHitEffects = false;
    // Null until it is assigned, and the flag above does not create it, so turning the override on
    // also requires setting this pointer.
    std::shared_ptr<HitTypeOptions> blockHitEffects;
    ParryType parryType = ParryType::None;
    float parryTiming = 0;
    // Fixed-point twin of parryTiming; both start at 0 and must be changed together.
    FPLibrary::Fix64 _parryTiming = 0;
    // Decides how the number below is read. With the default 10, Fixed means 10 frames, while
    // BlockStunPercentage means 10 percent, which is 2 frames of a 20-frame block stun.
    ParryStunType parryStunType = ParryStunType::Fixed;
    // Frames (Fixed) or a percentage of the block stun (BlockStunPercentage).
    int parryStunFrames = 10;
    ResourceRef parryTemplate;
    float parryKillTime = 0;
    ResourceRef parrySound;
    bool overrideParryHitEffects = false;
    std::shared_ptr<HitTypeOptions> parryHitEffects;
    Color parryColor;
    bool allowAirParry = false;
    bool highlightWhenParry = false;
    bool resetButtonSequence = false;
    bool easyParry = false;
    bool ignoreAppliedForceParry = false;
    Sizes blockPushForce = Sizes::None;
    std::vector<ButtonPress> pushBlockButtons;
};

KORVO_RECORD_TYPE(BlockOptions);
// Repeats the members in the order of their declaration; a new option has to be added here too.
KORVO_FIELDS(BlockOptions) {
    KORVO_FIELD(blockType);
    KORVO_FIELD(allowAirBlock);
    KORVO_FIELD(ignoreAppliedForceBlock);
    KORVO_FIELD(allowMoveCancel);
    KORVO_FIELD(blockTemplate);
    KORVO_FIELD(blockKillTime);
    KORVO_FIELD(blockSound);
    KORVO_FIELD(overrideBlockHitEffects);
    KORVO_FIELD(blockHitEffects);
    KORVO_FIELD(parryType);
    KORVO_FIELD(parryTiming);
    KORVO_FIELD(_parryTiming);
    KORVO_FIELD(parryStunType);
    KORVO_FIELD(parryStunFrames);
    KORVO_FIELD(parryTemplate);
    KORVO_FIELD(parryKillTime);
    KORVO_FIELD(parrySound);
    KORVO_FIELD(overrideParryHitEffects);
    KORVO_FIELD(parryHitEffects);
    KORVO_FIELD(parryColor);
    KORVO_FIELD(allowAirParry);
    KORVO_FIELD(highlightWhenParry);
    KORVO_FIELD(resetButtonSequence);
    KORVO_FIELD(easyParry);
    KORVO_FIELD(ignoreAppliedForceParry);
    KORVO_FIELD(blockPushForce);
    KORVO_FIELD(pushBlockButtons);
}

} // namespace Korvo3D
