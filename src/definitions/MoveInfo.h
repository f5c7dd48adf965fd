#pragma once

#include "definitions/ArmorOptions.h"
#include "definitions/CameraMovement.h"
#include "definitions/CharacterEnums.h"
#include "definitions/FrameLink.h"
#include "definitions/Hit.h"
#include "definitions/HitBox.h"
#include "definitions/InputEnums.h"
#include "definitions/InvincibleBodyParts.h"
#include "definitions/MoveClassification.h"
#include "definitions/MoveEnums.h"
#include "definitions/MoveEvents.h"
#include "definitions/MoveInputs.h"
#include "definitions/OpponentOverride.h"
#include "definitions/PlayerConditions.h"
#include "definitions/Projectile.h"
#include "definitions/SerializedAnimationMap.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "host/WrapMode.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

// A change of the move's animation speed from castingFrame on, for moves without fixedSpeed.
struct AnimSpeedKeyFrame {
    int castingFrame = 0;
    float speed = 1;
    FPLibrary::Fix64 _speed = 1;

    AnimSpeedKeyFrame Clone() const;
};
KORVO_RECORD_TYPE(AnimSpeedKeyFrame);
KORVO_FIELDS(AnimSpeedKeyFrame) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(speed);
    KORVO_FIELD(_speed);
}
KORVO_CLONEABLE(AnimSpeedKeyFrame)

// An attack move: a frame-indexed script of input, conditions, cancel windows, hits and timed
// events. The authored asset is never changed during play: what one execution of it reaches (its
// frame, its confirmed hits, the events fired, the cancel windows open) is the fighter's playing
// move (PlayingMove).
struct MoveInfo {
    KORVO_ASSET;

    float version = 0;
    ResourceRef animationClip;
    std::shared_ptr<SerializedAnimationMap> animMap = std::make_shared<SerializedAnimationMap>();
    float animationSpeed = 1;
    FPLibrary::Fix64 _animationSpeed = 1;
    WrapMode wrapMode = WrapMode::Default;
    ResourceRef characterTemplate; // editor preview model
    std::string moveName;          // unique per character
    std::string description;
    int fps = 60; // frame rate of the move's frame numbers
    bool ignoreGravity = false;
    bool ignoreFriction = false;
    bool cancelMoveWheLanding = false;
    bool forceMirrorLeft = false;
    bool forceMirrorRight = false;
    bool invertRotationLeft = false;
    bool invertRotationRight = false;
    bool autoCorrectRotation = false;
    int frameWindowRotation = 0;
    bool gaugeToggle = false;
    bool startDrainingGauge = false;
    bool inhibitGainWhileDraining = false;
    bool stopDrainingGauge = false;
    float gaugeDPS = 0; // percent of the maximum gauge per second
    FPLibrary::Fix64 _gaugeDPS;
    float totalDrain = 0; // percent drained before the drain ends; 0 = until empty
    FPLibrary::Fix64 _totalDrain;
    float gaugeRequired = 0;
    FPLibrary::Fix64 _gaugeRequired;
    float gaugeUsage = 0;
    FPLibrary::Fix64 _gaugeUsage;
    float gaugeGainOnMiss = 0;
    FPLibrary::Fix64 _gaugeGainOnMiss;
    float gaugeGainOnHit = 0;
    FPLibrary::Fix64 _gaugeGainOnHit;
    float gaugeGainOnBlock = 0;
    FPLibrary::Fix64 _gaugeGainOnBlock;
    float opGaugeGainOnBlock = 0;
    FPLibrary::Fix64 _opGaugeGainOnBlock;
    float opGaugeGainOnParry = 0;
    FPLibrary::Fix64 _opGaugeGainOnParry;
    float opGaugeGainOnHit = 0;
    FPLibrary::Fix64 _opGaugeGainOnHit;
    MoveInfo* DCMove = nullptr; // started when the drain empties the gauge
    CombatStances DCStance = CombatStances::Stance1;
    bool disableHeadLook = true;
    bool speedKeyFrameToggle = false;
    bool fixedSpeed = true;
    std::vector<std::shared_ptr<AnimSpeedKeyFrame>> animSpeedKeyFrame;
    int totalFrames = 15;
    int startUpFrames = 0;
    int activeFrames = 1;
    int recoveryFrames = 2; // for information: everything after the active frames is recovery
    bool applyRootMotion = false;
    bool forceGrounded = false;               // kept with the record; no rule reads it
    BodyPart rootMotionNode = BodyPart::none; // kept with the record; no rule reads it
    bool overrideBlendingIn = true;
    bool overrideBlendingOut = false;
    float blendingIn = 0;
    FPLibrary::Fix64 _blendingIn;
    float blendingOut = 0;
    FPLibrary::Fix64 _blendingOut;
    // Legacy copy of the input definition; recognition reads defaultInputs and altInputs.
    bool chargeMove = false;
    float chargeTiming = 0.7f;
    FPLibrary::Fix64 _chargeTiming = FPLibrary::Fix64::FromDouble(0.7);
    bool allowInputLeniency = false;
    bool allowNegativeEdge = true;
    int leniencyBuffer = 3;
    bool onReleaseExecution = false;
    bool requireButtonPress = true;
    bool onPressExecution = true;
    std::vector<ButtonPress> buttonSequence;
    std::vector<ButtonPress> buttonExecution;
    std::shared_ptr<MoveInputs> defaultInputs = std::make_shared<MoveInputs>();
    std::shared_ptr<MoveInputs> altInputs = std::make_shared<MoveInputs>();
    std::vector<MoveInfo*> previousMoves; // the move may only follow one of these
    std::shared_ptr<PlayerConditions> opponentConditions = std::make_shared<PlayerConditions>();
    std::shared_ptr<PlayerConditions> selfConditions = std::make_shared<PlayerConditions>();
    std::shared_ptr<MoveClassification> moveClassification;
    std::vector<std::vector<ButtonPress>> simulatedInputs; // held buttons per input frame
    std::vector<std::shared_ptr<FrameLink>> frameLinks;
    std::vector<std::shared_ptr<MoveParticleEffect>> particleEffects;
    std::vector<std::shared_ptr<AppliedForce>> appliedForces;
    std::vector<std::shared_ptr<SlowMoEffect>> slowMoEffects;
    std::vector<std::shared_ptr<BodyPartVisibilityChange>> bodyPartVisibilityChanges;
    std::vector<std::shared_ptr<OpponentOverride>> opponentOverride;
    std::vector<std::shared_ptr<SoundEffect>> soundEffects;
    std::vector<std::shared_ptr<InGameAlert>> inGameAlert;
    std::vector<std::shared_ptr<StanceChange>> stanceChanges;
    std::vector<std::shared_ptr<CameraMovement>> cameraMovements;
    std::vector<std::shared_ptr<Hit>> hits;
    std::shared_ptr<BlockArea> blockableArea;
    std::vector<std::shared_ptr<InvincibleBodyParts>> invincibleBodyParts;
    std::shared_ptr<ArmorOptions> armorOptions;
    std::vector<std::shared_ptr<Projectile>> projectiles;

    // True when some hit is a throw whose techable equals the argument.
    bool IsThrow(bool techable) const;
    // The tech move of the first techable throw hit; null when there is none.
    MoveInfo* GetTechMove() const;
};
KORVO_RECORD_TYPE(MoveInfo);
KORVO_FIELDS(MoveInfo) {
    KORVO_FIELD(version);
    KORVO_FIELD(animationClip);
    KORVO_FIELD(animMap);
    KORVO_FIELD(animationSpeed);
    KORVO_FIELD(_animationSpeed);
    KORVO_FIELD(wrapMode);
    KORVO_FIELD(characterTemplate);
    KORVO_FIELD(moveName);
    KORVO_FIELD(description);
    KORVO_FIELD(fps);
    KORVO_FIELD(ignoreGravity);
    KORVO_FIELD(ignoreFriction);
    KORVO_FIELD(cancelMoveWheLanding);
    KORVO_FIELD(forceMirrorLeft);
    KORVO_FIELD(forceMirrorRight);
    KORVO_FIELD(invertRotationLeft);
    KORVO_FIELD(invertRotationRight);
    KORVO_FIELD(autoCorrectRotation);
    KORVO_FIELD(frameWindowRotation);
    KORVO_FIELD(gaugeToggle);
    KORVO_FIELD(startDrainingGauge);
    KORVO_FIELD(inhibitGainWhileDraining);
    KORVO_FIELD(stopDrainingGauge);
    KORVO_FIELD(gaugeDPS);
    KORVO_FIELD(_gaugeDPS);
    KORVO_FIELD(totalDrain);
    KORVO_FIELD(_totalDrain);
    KORVO_FIELD(gaugeRequired);
    KORVO_FIELD(_gaugeRequired);
    KORVO_FIELD(gaugeUsage);
    KORVO_FIELD(_gaugeUsage);
    KORVO_FIELD(gaugeGainOnMiss);
    KORVO_FIELD(_gaugeGainOnMiss);
    KORVO_FIELD(gaugeGainOnHit);
    KORVO_FIELD(_gaugeGainOnHit);
    KORVO_FIELD(gaugeGainOnBlock);
    KORVO_FIELD(_gaugeGainOnBlock);
    KORVO_FIELD(opGaugeGainOnBlock);
    KORVO_FIELD(_opGaugeGainOnBlock);
    KORVO_FIELD(opGaugeGainOnParry);
    KORVO_FIELD(_opGaugeGainOnParry);
    KORVO_FIELD(opGaugeGainOnHit);
    KORVO_FIELD(_opGaugeGainOnHit);
    KORVO_FIELD(DCMove);
    KORVO_FIELD(DCStance);
    KORVO_FIELD(disableHeadLook);
    KORVO_FIELD(speedKeyFrameToggle);
    KORVO_FIELD(fixedSpeed);
    KORVO_FIELD(animSpeedKeyFrame);
    KORVO_FIELD(totalFrames);
    KORVO_FIELD(startUpFrames);
    KORVO_FIELD(activeFrames);
    KORVO_FIELD(recoveryFrames);
    KORVO_FIELD(applyRootMotion);
    KORVO_FIELD(forceGrounded);
    KORVO_FIELD(rootMotionNode);
    KORVO_FIELD(overrideBlendingIn);
    KORVO_FIELD(overrideBlendingOut);
    KORVO_FIELD(blendingIn);
    KORVO_FIELD(_blendingIn);
    KORVO_FIELD(blendingOut);
    KORVO_FIELD(_blendingOut);
    KORVO_FIELD(chargeMove);
    KORVO_FIELD(chargeTiming);
    KORVO_FIELD(_chargeTiming);
    KORVO_FIELD(allowInputLeniency);
    KORVO_FIELD(allowNegativeEdge);
    KORVO_FIELD(leniencyBuffer);
    KORVO_FIELD(onReleaseExecution);
    KORVO_FIELD(requireButtonPress);
    KORVO_FIELD(onPressExecution);
    KORVO_FIELD(buttonSequence);
    KORVO_FIELD(buttonExecution);
    KORVO_FIELD(defaultInputs);
    KORVO_FIELD(altInputs);
    KORVO_FIELD(previousMoves);
    KORVO_FIELD(opponentConditions);
    KORVO_FIELD(selfConditions);
    KORVO_FIELD(moveClassification);
    KORVO_FIELD(simulatedInputs);
    KORVO_FIELD(frameLinks);
    KORVO_FIELD(particleEffects);
    KORVO_FIELD(appliedForces);
    KORVO_FIELD(slowMoEffects);
    KORVO_FIELD(bodyPartVisibilityChanges);
    KORVO_FIELD(opponentOverride);
    KORVO_FIELD(soundEffects);
    KORVO_FIELD(inGameAlert);
    KORVO_FIELD(stanceChanges);
    KORVO_FIELD(cameraMovements);
    KORVO_FIELD(hits);
    KORVO_FIELD(blockableArea);
    KORVO_FIELD(invincibleBodyParts);
    KORVO_FIELD(armorOptions);
    KORVO_FIELD(projectiles);
}

} // namespace Korvo3D
