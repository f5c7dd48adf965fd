/*
 * Holds the data of a stance's basic moves: a record for one move, a set with one slot for each
 * move, and the switches that go with the set. A move is reached either by its field or by a
 * BasicMoveReference through Get, while BasicMoveAnimationName gives the registered name for the
 * same reference. Speeds and times are stored twice, as a float and as a Fix64 whose name starts
 * with an underscore, and nothing in these structs keeps the two in step. Each struct is followed
 * by a field list that repeats its members in order, so a new member has to be entered in both
 * places.
 */
#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/ParticleInfo.h"
#include "definitions/SerializedAnimationMap.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "host/WrapMode.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// One basic move of a stance (standing, walking, jumping, blocking, being hit, falling,
// standing up): up to six clip variants and how they are played.
struct BasicMoveInfo {
    // Registered under the plain animation name, while the others carry their number: for the idle
    // move, clip1 is "idle" and clip3 is "idle_3".
    ResourceRef clip1;
    ResourceRef clip2;
    ResourceRef clip3;
    ResourceRef clip4;
    ResourceRef clip5;
    ResourceRef clip6;
    // Baked hit-box maps, one slot per clip; a slot stays empty until baked.
    std::vector<std::shared_ptr<SerializedAnimationMap>> animMap =
        std::vector<std::shared_ptr<SerializedAnimationMap>>(6);
    // Starts at 1 like its twin below. Code that changes one of them has to change the other as
    // well, or the two will disagree.
    float animationSpeed = 1;
    FPLibrary::Fix64 _animationSpeed = 1;
    WrapMode wrapMode = WrapMode::Default;
    bool autoSpeed = true;         // the speed follows the fighter's movement
    float restingClipInterval = 6; // seconds between idle variants
    FPLibrary::Fix64 _restingClipInterval = 6;
    // The flag is needed beside the time: blendingIn starts at 0, so the number alone could not
    // tell a wanted blend of 0 from one that was never set.
    bool overrideBlendingIn = false;
    bool overrideBlendingOut = false;
    float blendingIn = 0;
    // Has no initializer here, so its start value comes from the default construction of Fix64,
    // unlike the speed and the interval above.
    FPLibrary::Fix64 _blendingIn;
    float blendingOut = 0;
    FPLibrary::Fix64 _blendingOut;
    bool invincible = false; // hurt boxes hidden while it plays
    bool disableHeadLook = false;
    bool applyRootMotion = false;
    bool downClip = false; // clips 2 to 6 loop regardless of wrapMode
    std::vector<ResourceRef> soundEffects;
    bool continuousSound = false; // kept with the record; no rule reads it
    // Created together with the record, so it starts out non-null, whereas the slots of animMap
    // start out null.
    std::shared_ptr<ParticleInfo> particleEffect = std::make_shared<ParticleInfo>();
    // Each new record says Idle, whichever slot it is in: BasicMoves creates its landing entry
    // with this default too. The value means something only once it has been set to match the
    // slot.
    BasicMoveReference reference = BasicMoveReference::Idle;
    // Starts empty. BasicMoveAnimationName does not read it but takes its answer from a table, so
    // the two agree only if this field is filled with the same name.
    std::string name; // animation name under which the clip is registered
    bool editorToggle = false;
    bool soundEffectsToggle = false;

    // Plain copying of the struct is no substitute for an independent record: it copies the shared
    // pointers, so both records would then refer to the same particleEffect and the same baked
    // maps.
    BasicMoveInfo Clone() const;
};
KORVO_RECORD_TYPE(BasicMoveInfo);
// Names the members in the order of their declaration, both twins of each number included. A
// member left out here still compiles but stays unknown to whatever works from this list.
KORVO_FIELDS(BasicMoveInfo) {
    KORVO_FIELD(clip1);
    KORVO_FIELD(clip2);
    KORVO_FIELD(clip3);
    KORVO_FIELD(clip4);
    KORVO_FIELD(clip5);
    KORVO_FIELD(clip6);
    KORVO_FIELD(animMap);
    KORVO_FIELD(animationSpeed);
    KORVO_FIELD(_animationSpeed);
    KORVO_FIELD(wrapMode);
    KORVO_FIELD(autoSpeed);
    KORVO_FIELD(restingClipInterval);
    KORVO_FIELD(_restingClipInterval);
    KORVO_FIELD(overrideBlendingIn);
    KORVO_FIELD(overrideBlendingOut);
    KORVO_FIELD(blendingIn);
    KORVO_FIELD(_blendingIn);
    KORVO_FIELD(blendingOut);
    KORVO_FIELD(_blendingOut);
    KORVO_FIELD(invincible);
    KORVO_FIELD(disableHeadLook);
    KORVO_FIELD(applyRootMotion);
    KORVO_FIELD(downClip);
    KORVO_FIELD(soundEffects);
    KORVO_FIELD(continuousSound);
    KORVO_FIELD(particleEffect);
    KORVO_FIELD(reference);
    KORVO_FIELD(name);
    KORVO_FIELD(editorToggle);
    KORVO_FIELD(soundEffectsToggle);
}
KORVO_CLONEABLE(BasicMoveInfo)

// The basic moves of one stance, each created new, then the gates of movement, jumping,
// crouching, blocking and parrying.
struct BasicMoves {
    // Each of the fifty slots allocates its own BasicMoveInfo, and each of those its own
    // ParticleInfo, so creating one BasicMoves already makes a hundred objects. A new slot needs a
    // field here, a line in the field list, an enumerator and a table row at the index of that
    // enumerator.
    std::shared_ptr<BasicMoveInfo> idle = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> moveForward = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> moveBack = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> crouching = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> takeOff = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> jumpStraight = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> jumpBack = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> jumpForward = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> fallStraight = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> fallBack = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> fallForward = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> landing = std::make_shared<BasicMoveInfo>();
    // From here on the fields no longer follow the order of BasicMoveReference, so a position in
    // this struct must not be used as an index; go through Get.
    std::shared_ptr<BasicMoveInfo> blockingCrouchingPose = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> blockingCrouchingHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> blockingHighPose = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> blockingHighHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> blockingLowHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> blockingAirPose = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> blockingAirHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> parryCrouching = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> parryHigh = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> parryLow = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> parryAir = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> groundBounce = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standingWallBounce = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standingWallBounceKnockdown = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> airWallBounce = std::make_shared<BasicMoveInfo>();
    // The one slot whose registered name differs from the field name: its animation is called
    // "fallingFromBounce".
    std::shared_ptr<BasicMoveInfo> fallingFromGroundBounce = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> fallingFromAirHit = std::make_shared<BasicMoveInfo>();
    // Reached as FallDownDefault. The enumerator often differs from the field, as with
    // groundBounce, which is StageGroundBounce.
    std::shared_ptr<BasicMoveInfo> fallDown = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> airRecovery = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitCrouching = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitHigh = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitLow = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitHighKnockdown = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitMidKnockdown = std::make_shared<BasicMoveInfo>();
    // Reached as HitAirJuggle; likewise standUpFromAirHit below is StandUpFromAirJuggle.
    std::shared_ptr<BasicMoveInfo> getHitAir = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitCrumple = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitKnockBack = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> getHitSweep = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUp = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromAirHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromKnockBack = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromStandingHighHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromStandingMidHit = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromCrumple = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromSweep = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromStandingWallBounce = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromAirWallBounce = std::make_shared<BasicMoveInfo>();
    std::shared_ptr<BasicMoveInfo> standUpFromGroundBounce = std::make_shared<BasicMoveInfo>();
    // The gates start open and are plain data: Get does not consult them and returns the slot of a
    // move even when its gate is closed, so the caller has to test the gate.
    bool moveEnabled = true;
    bool jumpEnabled = true;
    bool crouchEnabled = true;
    bool blockEnabled = true;
    bool parryEnabled = true;
    // The entry named by a reference; null for a value outside the enumeration.
    const std::shared_ptr<BasicMoveInfo>& Get(BasicMoveReference reference) const;

    // A plain copy of this struct would duplicate only the pointers, so a clip changed through the
    // copy would change in the source as well.
    BasicMoves Clone() const;
};
KORVO_RECORD_TYPE(BasicMoves);
// Covers the fifty slots and then the five gates, in the order of their declaration.
KORVO_FIELDS(BasicMoves) {
    KORVO_FIELD(idle);
    KORVO_FIELD(moveForward);
    KORVO_FIELD(moveBack);
    KORVO_FIELD(crouching);
    KORVO_FIELD(takeOff);
    KORVO_FIELD(jumpStraight);
    KORVO_FIELD(jumpBack);
    KORVO_FIELD(jumpForward);
    KORVO_FIELD(fallStraight);
    KORVO_FIELD(fallBack);
    KORVO_FIELD(fallForward);
    KORVO_FIELD(landing);
    KORVO_FIELD(blockingCrouchingPose);
    KORVO_FIELD(blockingCrouchingHit);
    KORVO_FIELD(blockingHighPose);
    KORVO_FIELD(blockingHighHit);
    KORVO_FIELD(blockingLowHit);
    KORVO_FIELD(blockingAirPose);
    KORVO_FIELD(blockingAirHit);
    KORVO_FIELD(parryCrouching);
    KORVO_FIELD(parryHigh);
    KORVO_FIELD(parryLow);
    KORVO_FIELD(parryAir);
    KORVO_FIELD(groundBounce);
    KORVO_FIELD(standingWallBounce);
    KORVO_FIELD(standingWallBounceKnockdown);
    KORVO_FIELD(airWallBounce);
    KORVO_FIELD(fallingFromGroundBounce);
    KORVO_FIELD(fallingFromAirHit);
    KORVO_FIELD(fallDown);
    KORVO_FIELD(airRecovery);
    KORVO_FIELD(getHitCrouching);
    KORVO_FIELD(getHitHigh);
    KORVO_FIELD(getHitLow);
    KORVO_FIELD(getHitHighKnockdown);
    KORVO_FIELD(getHitMidKnockdown);
    KORVO_FIELD(getHitAir);
    KORVO_FIELD(getHitCrumple);
    KORVO_FIELD(getHitKnockBack);
    KORVO_FIELD(getHitSweep);
    KORVO_FIELD(standUp);
    KORVO_FIELD(standUpFromAirHit);
    KORVO_FIELD(standUpFromKnockBack);
    KORVO_FIELD(standUpFromStandingHighHit);
    KORVO_FIELD(standUpFromStandingMidHit);
    KORVO_FIELD(standUpFromCrumple);
    KORVO_FIELD(standUpFromSweep);
    KORVO_FIELD(standUpFromStandingWallBounce);
    KORVO_FIELD(standUpFromAirWallBounce);
    KORVO_FIELD(standUpFromGroundBounce);
    KORVO_FIELD(moveEnabled);
    KORVO_FIELD(jumpEnabled);
    KORVO_FIELD(crouchEnabled);
    KORVO_FIELD(blockEnabled);
    KORVO_FIELD(parryEnabled);
}
KORVO_CLONEABLE(BasicMoves)

// The animation name under which a basic move's first clip is registered; variants 2 to 6 add
// "_2" ... "_6". Empty for a value outside the enumeration.
std::string_view BasicMoveAnimationName(BasicMoveReference reference);

} // namespace Korvo3D
