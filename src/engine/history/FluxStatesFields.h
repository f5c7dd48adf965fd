#pragma once

// The one walk over every field of a frame's state, with its name. The digest and the
// field-by-field difference are both visitors of this walk, so a field added to a state record
// is added here once and both see it.
//
// The walk takes one state (the digest) or several of the same type side by side (the
// difference), and hands the visitor each field of all of them at once. A visitor provides:
//
//   bool Done() const;                                   // stop walking
//   void Enter(std::string_view name); void EnterIndex(std::size_t index); void Leave();
//   void Value(std::string_view name, const T&... values);        // simulated values
//   void Reference(std::string_view name, const T*... referents); // definitions, host objects
//   void Presentation(std::string_view name, const T&... values); // host floats
//
// Nested records, optionals and lists are taken apart here: an optional is its presence (a
// Value) and then its contents; a list is its size (a Value) and then its elements by index.

#include "engine/history/FluxStates.h"
#include "fixedmath/Rect.h"

#include <array>
#include <bitset>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace Korvo3D::FluxFields {

template <class S, class T>
concept Is = std::same_as<S, T>;

template <class V, class T, class... Ts> void Visit(V& v, std::string_view name, const T& first, const Ts&... rest);

// ---- Fixed-point values ----

template <class V, Is<FPLibrary::FPVector>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "x", s.x...);
    Visit(v, "y", s.y...);
    Visit(v, "z", s.z...);
}

template <class V, Is<FPLibrary::FPQuaternion>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "x", s.x...);
    Visit(v, "y", s.y...);
    Visit(v, "z", s.z...);
    Visit(v, "w", s.w...);
}

template <class V, Is<FPLibrary::FPTransform>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "position", s.position()...);
    Visit(v, "rotation", s.rotation()...);
    Visit(v, "scale", s.scale()...);
}

template <class V, Is<FPLibrary::FPRandom::State>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "mag01", s.mag01...);
    Visit(v, "mt", s.mt...);
    Visit(v, "mti", s.mti...);
}

// ---- Fighter ----

template <class V, Is<PullIn>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "speed", s.speed...);
    Visit(v, "forceStand", s.forceStand...);
    Visit(v, "characterBodyPart", s.characterBodyPart...);
    Visit(v, "enemyBodyPart", s.enemyBodyPart...);
    Visit(v, "targetDistance", s.targetDistance...);
    Visit(v, "_targetDistance", s._targetDistance...);
    Visit(v, "position", s.position...);
}

template <class V, Is<ControlsState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "worldTransform", s.worldTransform...);
    Visit(v, "localTransform", s.localTransform...);
    Visit(v, "afkTimer", s.afkTimer...);
    Visit(v, "applyRootMotion", s.applyRootMotion...);
    Visit(v, "currentBasicMove", s.currentBasicMove...);
    Visit(v, "currentDrained", s.currentDrained...);
    Visit(v, "currentHitAnimation", s.currentHitAnimation...);
    Visit(v, "currentState", s.currentState...);
    Visit(v, "currentSubState", s.currentSubState...);
    Visit(v, "DCMove", s.DCMove...);
    Visit(v, "DCStance", s.DCStance...);
    Visit(v, "gaugeDPS", s.gaugeDPS...);
    Visit(v, "hitDetected", s.hitDetected...);
    Visit(v, "inhibitGainWhileDraining", s.inhibitGainWhileDraining...);
    Visit(v, "isAirRecovering", s.isAirRecovering...);
    Visit(v, "ignoreCollisionMass", s.ignoreCollisionMass...);
    Visit(v, "introPlayed", s.introPlayed...);
    Visit(v, "lit", s.lit...);
    Visit(v, "mirror", s.mirror...);
    Visit(v, "normalizedDistance", s.normalizedDistance...);
    Visit(v, "normalizedJumpArc", s.normalizedJumpArc...);
    Visit(v, "outroPlayed", s.outroPlayed...);
    Visit(v, "roundMsgCasted", s.roundMsgCasted...);
    Visit(v, "roundsWon", s.roundsWon...);
    Visit(v, "standardYRotation", s.standardYRotation...);
    Visit(v, "totalDrain", s.totalDrain...);
    Visit(v, "activePullIn", s.activePullIn...);
    Visit(v, "inputHeldDown", s.inputHeldDown...);
    Visit(v, "axisDirections", s.axisDirections...);
}

template <class V, Is<HitReceptionState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "currentHit", s.currentHit...);
    Visit(v, "stunTime", s.stunTime...);
    Visit(v, "blockStunned", s.blockStunned...);
    Visit(v, "isBlocking", s.isBlocking...);
    Visit(v, "potentialBlock", s.potentialBlock...);
    Visit(v, "potentialParry", s.potentialParry...);
    Visit(v, "comboHits", s.comboHits...);
    Visit(v, "comboDamage", s.comboDamage...);
    Visit(v, "comboHitDamage", s.comboHitDamage...);
    Visit(v, "airJuggleHits", s.airJuggleHits...);
    Visit(v, "consecutiveCrumple", s.consecutiveCrumple...);
    Visit(v, "airRecoveryType", s.airRecoveryType...);
    Visit(v, "hitAnimationSpeed", s.hitAnimationSpeed...);
    Visit(v, "hitStunDeceleration", s.hitStunDeceleration...);
    Visit(v, "firstHit", s.firstHit...);
    Visit(v, "isDead", s.isDead...);
    Visit(v, "shakeCamera", s.shakeCamera...);
    Visit(v, "shakeCharacter", s.shakeCharacter...);
    Visit(v, "shakeDensity", s.shakeDensity...);
    Visit(v, "shakeCameraDensity", s.shakeCameraDensity...);
    Visit(v, "standUpOverride", s.standUpOverride...);
}

template <class V, Is<PlayingMove>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "move", s.move...);
    Visit(v, "currentFrame", s.currentFrame...);
    Visit(v, "overrideStartupFrame", s.overrideStartupFrame...);
    Visit(v, "currentTick", s.currentTick...);
    Visit(v, "animationSpeedTemp", s.animationSpeedTemp...);
    Visit(v, "currentFrameData", s.currentFrameData...);
    Visit(v, "hitConfirmOnStrike", s.hitConfirmOnStrike...);
    Visit(v, "hitConfirmOnBlock", s.hitConfirmOnBlock...);
    Visit(v, "hitConfirmOnParry", s.hitConfirmOnParry...);
    Visit(v, "hitAnimationOverride", s.hitAnimationOverride...);
    Visit(v, "standUpOptions", s.standUpOptions...);
    Visit(v, "armorHitsTaken", s.armorHitsTaken...);
    Visit(v, "hitsDisabled", s.hitsDisabled...);
    Visit(v, "cancelable", s.cancelable...);
    Visit(v, "castedProjectiles", s.castedProjectiles...);
    Visit(v, "castedForces", s.castedForces...);
    Visit(v, "castedParticles", s.castedParticles...);
    Visit(v, "castedSounds", s.castedSounds...);
    Visit(v, "castedAlerts", s.castedAlerts...);
    Visit(v, "castedStanceChanges", s.castedStanceChanges...);
    Visit(v, "castedVisibilityChanges", s.castedVisibilityChanges...);
    Visit(v, "castedSlowMotions", s.castedSlowMotions...);
    Visit(v, "castedOverrides", s.castedOverrides...);
    Visit(v, "castedCameraMovements", s.castedCameraMovements...);
    Visit(v, "cameraMovementsOver", s.cameraMovementsOver...);
    Visit(v, "cameraMovementTimes", s.cameraMovementTimes...);
}

template <class V, Is<MovePlaybackState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "currentMove", s.currentMove...);
    Visit(v, "storedMove", s.storedMove...);
    Visit(v, "storedMoveTime", s.storedMoveTime...);
    Visit(v, "executions", s.executions...);
}

template <class V, Is<PhysicsState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "airTime", s.airTime...);
    Visit(v, "appliedGravity", s.appliedGravity...);
    Visit(v, "currentAirJumps", s.currentAirJumps...);
    Visit(v, "freeze", s.freeze...);
    Visit(v, "groundBounceTimes", s.groundBounceTimes...);
    Visit(v, "horizontalForce", s.horizontalForce...);
    Visit(v, "isGroundBouncing", s.isGroundBouncing...);
    Visit(v, "isLanding", s.isLanding...);
    Visit(v, "isTakingOff", s.isTakingOff...);
    Visit(v, "isWallBouncing", s.isWallBouncing...);
    Visit(v, "moveDirection", s.moveDirection...);
    Visit(v, "overrideAirAnimation", s.overrideAirAnimation...);
    Visit(v, "overrideStunAnimation", s.overrideStunAnimation...);
    Visit(v, "verticalForce", s.verticalForce...);
    Visit(v, "verticalTotalForce", s.verticalTotalForce...);
    Visit(v, "wallBounceTimes", s.wallBounceTimes...);
}

template <class V, Is<ButtonSequenceRecord>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "buttonPress", s.buttonPress...);
    Visit(v, "chargeTime", s.chargeTime...);
}

template <class V, Is<MoveSetState>... S> void VisitFields(V& v, const S&... s) {
    // Only the records in use: the rest of the ring is left over from earlier sequences.
    Visit(v, "records", std::span<const ButtonSequenceRecord>(s.records, static_cast<std::size_t>(s.recordCount))...);
    Visit(v, "lastTimePress", s.lastTimePress...);
    Visit(v, "totalAirMoves", s.totalAirMoves...);
    Visit(v, "animationPaused", s.animationPaused...);
    Visit(v, "overrideNextBlendingValue", s.overrideNextBlendingValue...);
    Visit(v, "currentCombatStance", s.currentCombatStance...);
}

template <class V, Is<HitBoxState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "hitBox", s.hitBox...);
    Visit(v, "rendererBounds", s.rendererBounds...);
    Visit(v, "state", s.state...);
    Visit(v, "hide", s.hide...);
    Visit(v, "visibility", s.visibility...);
    Visit(v, "mappedPosition", s.mappedPosition...);
}

template <class V, Is<HurtBoxState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "hurtBox", s.hurtBox...);
    Visit(v, "rendererBounds", s.rendererBounds...);
    Visit(v, "isBlock", s.isBlock...);
    Visit(v, "position", s.position...);
}

template <class V, Is<BlockAreaState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "blockArea", s.blockArea...);
    Visit(v, "position", s.position...);
}

template <class V, Is<HitBoxesState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "isHit", s.isHit...);
    Visit(v, "hitConfirmType", s.hitConfirmType...);
    Visit(v, "collisionBoxSize", s.collisionBoxSize...);
    Visit(v, "currentMirror", s.currentMirror...);
    Visit(v, "bakeSpeed", s.bakeSpeed...);
    Visit(v, "animationMaps", s.animationMaps...);
    Visit(v, "hitBoxes", s.hitBoxes...);
    Visit(v, "activeHurtBoxList", s.activeHurtBoxList...);
    Visit(v, "activeHurtBoxes", s.activeHurtBoxes...);
    Visit(v, "blockableArea", s.blockableArea...);
    Visit(v, "deltaPosition", s.deltaPosition...);
}

template <class V, Is<ClipListClipPlayback>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "index", s.index...);
    Visit(v, "time", s.time...);
    Visit(v, "weight", s.weight...);
    Visit(v, "fadeDuration", s.fadeDuration...);
    Visit(v, "sampledTime", s.sampledTime...);
    Visit(v, "sampledWeight", s.sampledWeight...);
    Visit(v, "enabled", s.enabled...);
    Visit(v, "fadingOut", s.fadingOut...);
}

template <class V, Is<ClipListPlayback>... S> void VisitFields(V& v, const S&... s) {
    // Only the clips in use: the rest of the array is left over from earlier saves.
    Visit(v, "clips", std::span<const ClipListClipPlayback>(s.clips.data(), s.count)...);
}

template <class V, Is<LegacyControlState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "currentAnimationData", s.currentAnimationData...);
    Visit(v, "animState", s.animState...);
    Visit(v, "secondsPlayed", s.secondsPlayed...);
    Visit(v, "normalizedTime", s.normalizedTime...);
    Visit(v, "realSecondsPlayed", s.realSecondsPlayed...);
    Visit(v, "speed", s.speed...);
    Visit(v, "normalizedSpeed", s.normalizedSpeed...);
    Visit(v, "currentMirror", s.currentMirror...);
    Visit(v, "globalSpeed", s.globalSpeed...);
    Visit(v, "lastPosition", s.lastPosition...);
    Visit(v, "hostPlayback", s.hostPlayback...);
}

template <class V, Is<AnimatorPlayback>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "controller", s.controller...);
    Visit(v, "state", s.state...);
    Visit(v, "time", s.time...);
    Visit(v, "nextState", s.nextState...);
    Visit(v, "nextTime", s.nextTime...);
    Visit(v, "fadeDuration", s.fadeDuration...);
    Visit(v, "fadeElapsed", s.fadeElapsed...);
    Visit(v, "speed", s.speed...);
    Visit(v, "parameters", s.parameters...);
    Visit(v, "rootMotionDelta", s.rootMotionDelta...);
}

template <class V, Is<AnimatorControlState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "currentAnimationData", s.currentAnimationData...);
    Visit(v, "normalizedTime", s.normalizedTime...);
    Visit(v, "secondsPlayed", s.secondsPlayed...);
    Visit(v, "timesPlayed", s.timesPlayed...);
    Visit(v, "speed", s.speed...);
    Visit(v, "normalizedSpeed", s.normalizedSpeed...);
    Visit(v, "currentMirror", s.currentMirror...);
    Visit(v, "currentNormalizedTime", s.currentNormalizedTime...);
    Visit(v, "currentState", s.currentState...);
    Visit(v, "currentSpeed", s.currentSpeed...);
    Visit(v, "hostPlayback", s.hostPlayback...);
}

template <class V, Is<FighterState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "controls", s.controls...);
    Visit(v, "reception", s.reception...);
    Visit(v, "playback", s.playback...);
    Visit(v, "physics", s.physics...);
    Visit(v, "moveSet", s.moveSet...);
    Visit(v, "hitBoxes", s.hitBoxes...);
    Visit(v, "legacy", s.legacy...);
    Visit(v, "animator", s.animator...);
    Visit(v, "combatStance", s.combatStance...);
    Visit(v, "life", s.life...);
    Visit(v, "gauge", s.gauge...);
}

// ---- Frame ----

template <class V, Is<TransformState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "position", s.position...);
    Visit(v, "rotation", s.rotation...);
    Visit(v, "active", s.active...);
}

// A recorded member is its name, the kind of its value and, when the kinds agree, the value
// under the member's own name.
template <class V, Is<KorvoNetcode::RecordedMember>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "name", s.name...);
    Visit(v, "kind", s.value.index()...);
    const auto& first = std::get<0>(std::forward_as_tuple(s...));
    if (((s.value.index() == first.value.index() && s.name == first.name) && ...)) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                Visit(v, first.name, std::get<T>(s.value)...);
            },
            first.value);
    }
}

template <class V, Is<KorvoNetcode::TrackableState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "korvoInterface", (s.korvoInterface != nullptr)...);
    Visit(v, "members", std::span<const KorvoNetcode::RecordedMember>(s.members.data(), s.count)...);
}

// The host object itself is not walked, nor are its components by identity: which object the
// host made is its own business (a rollback that spawns again makes a new one); what the
// simulation decided is when it was spawned and when it goes, and what its tracked behaviours
// hold.
template <class V, Is<InstantiatedSceneObjectState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "mrFusion", (s.mrFusion != nullptr)...);
    Visit(v, "creationFrame", s.creationFrame...);
    Visit(v, "destructionFrame", s.destructionFrame...);
    Visit(v, "destroyMe", s.destroyMe...);
    Visit(v, "transformState", s.transformState...);
    Visit(v, "trackers", s.trackers...);
}

// What the action is and whose, not where its callback lives: the same in every process.
template <class V, Is<DelayedAction>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "action", s.id...);
    Visit(v, "steps", s.steps...);
}

template <class V, Is<GlobalState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "freeCamera", s.freeCamera...);
    Visit(v, "freezePhysics", s.freezePhysics...);
    Visit(v, "newRoundCasted", s.newRoundCasted...);
    Visit(v, "normalizedCam", s.normalizedCam...);
    Visit(v, "pauseTimer", s.pauseTimer...);
    Visit(v, "timer", s.timer...);
    Visit(v, "intTimer", s.intTimer...);
    Visit(v, "gameRunning", s.gameRunning...);
    Visit(v, "delayedActions", s.delayedActions...);
    Visit(v, "instantiatedObjects", s.instantiatedObjects...);
    Visit(v, "currentRound", s.currentRound...);
    Visit(v, "lockInputs", s.lockInputs...);
    Visit(v, "lockMovements", s.lockMovements...);
    Visit(v, "timeScale", s.timeScale...);
    Visit(v, "random", s.random...);
}

template <class V, Is<CameraState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "cameraScript", s.cameraScript...);
    Visit(v, "killCamMove", s.killCamMove...);
    Visit(v, "cinematicFreeze", s.cinematicFreeze...);
    Visit(v, "lastOwner", s.lastOwner...);
    Visit(v, "cinematic", s.cinematic...);
    Visit(v, "targetPosition", s.targetPosition...);
    Visit(v, "targetRotation", s.targetRotation...);
    Visit(v, "targetFieldOfView", s.targetFieldOfView...);
    Visit(v, "freeCameraSpeed", s.freeCameraSpeed...);
}

// A projectile and its object are ones the host made (a rollback that fires again makes new
// ones, and the first run's are gone by the time the two runs are compared): the list counts
// them, and each one's state is its object's (InstantiatedSceneObjectState).
template <class V, Is<ProjectileState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "projectile", (s.projectile != nullptr)...);
}

template <class V, Is<CharacterState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "controlsScript", s.controlsScript...);
    // Without a fighter the rest is whatever an earlier save left there.
    if (!(s.controlsScript && ...)) {
        return;
    }
    Visit(v, "shellTransform", s.shellTransform...);
    Visit(v, "characterTransform", s.characterTransform...);
    Visit(v, "projectiles", s.projectiles...);
    Visit(v, "fighter", s.fighter...);
}

template <class V, Is<FluxStates>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "networkFrame", s.networkFrame...);
    Visit(v, "global", s.global...);
    Visit(v, "camera", s.camera...);
    Visit(v, "player1", s.player1...);
    Visit(v, "player2", s.player2...);
}

// ---- How each kind of field is handed to the visitor ----

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<std::vector<T>> : std::true_type {};
template <class T, std::size_t N> struct IsList<std::span<T, N>> : std::true_type {};
template <class T, std::size_t N> struct IsList<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N> struct IsList<T[N]> : std::true_type {};

template <class T>
concept IsPresentation =
    std::same_as<T, float> || std::same_as<T, Vector3> || std::same_as<T, Quaternion> || std::same_as<T, Rect>;

template <class V, class T, class... Ts> void Visit(V& v, std::string_view name, const T& first, const Ts&... rest) {
    if (v.Done()) {
        return;
    }
    if constexpr (requires { VisitFields(v, first, rest...); }) {
        v.Enter(name);
        VisitFields(v, first, rest...);
        v.Leave();
    } else if constexpr (IsOptional<T>::value) {
        v.Value(name, first.has_value(), rest.has_value()...);
        if (first.has_value() && (rest.has_value() && ...)) {
            Visit(v, name, *first, *rest...);
        }
    } else if constexpr (IsList<T>::value) {
        v.Value(name, std::size(first), std::size(rest)...);
        if (((std::size(rest) == std::size(first)) && ...)) {
            v.Enter(name);
            for (std::size_t i = 0; i < std::size(first) && !v.Done(); ++i) {
                v.EnterIndex(i);
                Visit(v, {}, first[i], rest[i]...);
                v.Leave();
            }
            v.Leave();
        }
    } else if constexpr (std::is_pointer_v<T>) {
        v.Reference(name, first, rest...);
    } else if constexpr (IsSharedPtr<T>::value) {
        v.Reference(name, first.get(), rest.get()...);
    } else if constexpr (std::same_as<T, SceneObjectHandle>) {
        v.Reference(name, first.Get(), rest.Get()...);
    } else if constexpr (IsPresentation<T>) {
        v.Presentation(name, first, rest...);
    } else {
        v.Value(name, first, rest...);
    }
}

// Walks the state (or several side by side) with the visitor.
template <class V, class T, class... Ts> void Walk(V& v, const T& first, const Ts&... rest) {
    Visit(v, {}, first, rest...);
}

} // namespace Korvo3D::FluxFields
