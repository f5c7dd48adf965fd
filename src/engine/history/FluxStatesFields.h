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

#include "engine/history/FluxFieldCount.h"
#include "engine/history/FluxStates.h"
#include "fixedmath/Rect.h"

#include <array>
#include <bitset>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Korvo3D::FluxFields {

template <class S, class T>
concept Is = std::same_as<S, T>;

template <class V, class T, class... Ts> void Visit(V& v, std::string_view name, const T& first, const Ts&... rest);

// ---- Declaring a walk ----
//
// A record whose fields are all walked under their own names is declared by the list of its
// fields, in declaration order:
//
//   KORVO_STATE_WALK(PhysicsState, airTime, appliedGravity, ...)
//
// which makes its walk and checks, when it compiles, that the list names every field of the
// record (WalkCovers): a field added to the record and not to the list stops the build. A record
// walked by hand (a field under another name, a field left out on purpose, a derived value)
// states beside its walk how many fields that walk accounts for (KORVO_WALK_ACCOUNTS_FOR).

// Whether `walked` fields, taking `walkedBytes` bytes between them, are every field of T: by the
// compiler's count of an aggregate's fields, or, for a record with constructors, by its size (such
// a record must have no padding, so that a field added anywhere makes it larger).
template <class T> consteval bool WalkCovers(std::size_t walked, std::size_t walkedBytes) {
    if constexpr (std::is_aggregate_v<T>) {
        return FieldCount<T> == walked;
    } else {
        return sizeof(T) == walkedBytes;
    }
}

#define KORVO_WALK_PARENS ()
// Enough rescans for a list of well over a hundred fields.
#define KORVO_WALK_EXPAND(...)                                                                                         \
    KORVO_WALK_EXPAND3(KORVO_WALK_EXPAND3(KORVO_WALK_EXPAND3(KORVO_WALK_EXPAND3(__VA_ARGS__))))
#define KORVO_WALK_EXPAND3(...)                                                                                        \
    KORVO_WALK_EXPAND2(KORVO_WALK_EXPAND2(KORVO_WALK_EXPAND2(KORVO_WALK_EXPAND2(__VA_ARGS__))))
#define KORVO_WALK_EXPAND2(...)                                                                                        \
    KORVO_WALK_EXPAND1(KORVO_WALK_EXPAND1(KORVO_WALK_EXPAND1(KORVO_WALK_EXPAND1(__VA_ARGS__))))
#define KORVO_WALK_EXPAND1(...) __VA_ARGS__
// Applies macro(type, field) to each field of the list.
#define KORVO_WALK_EACH(macro, Type, ...) __VA_OPT__(KORVO_WALK_EXPAND(KORVO_WALK_EACH_NEXT(macro, Type, __VA_ARGS__)))
#define KORVO_WALK_EACH_NEXT(macro, Type, field, ...)                                                                  \
    macro(Type, field) __VA_OPT__(KORVO_WALK_EACH_AGAIN KORVO_WALK_PARENS(macro, Type, __VA_ARGS__))
#define KORVO_WALK_EACH_AGAIN() KORVO_WALK_EACH_NEXT

#define KORVO_WALK_VISIT(Type, field) Visit(v, #field, s.field...);
#define KORVO_WALK_ONE(Type, field) +1
#define KORVO_WALK_BYTES(Type, field) +sizeof(std::declval<const Type&>().field)

#define KORVO_STATE_WALK(Type, ...)                                                                                    \
    template <class V, Is<Type>... S> void VisitFields(V& v, const S&... s) {                                          \
        KORVO_WALK_EACH(KORVO_WALK_VISIT, Type, __VA_ARGS__)                                                           \
    }                                                                                                                  \
    static_assert(WalkCovers<Type>(0 KORVO_WALK_EACH(KORVO_WALK_ONE, Type, __VA_ARGS__),                               \
                                   0 KORVO_WALK_EACH(KORVO_WALK_BYTES, Type, __VA_ARGS__)),                            \
                  "a field of " #Type " is missing from its walk");

#define KORVO_WALK_ACCOUNTS_FOR(Type, fields)                                                                          \
    static_assert(FieldCount<Type> == (fields), "a field of " #Type " is missing from its walk");
// The same for a record that cannot be counted (private fields, constructors, long arrays): its
// size must be that of the fields its walk accounts for.
#define KORVO_WALK_FILLS(Type, bytes)                                                                                  \
    static_assert(sizeof(Type) == (bytes), "a field of " #Type " is missing from its walk");

// ---- Fixed-point values ----

KORVO_STATE_WALK(FPLibrary::FPVector, x, y, z)

KORVO_STATE_WALK(FPLibrary::FPQuaternion, x, y, z, w)

template <class V, Is<FPLibrary::FPTransform>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "position", s.position()...);
    Visit(v, "rotation", s.rotation()...);
    Visit(v, "scale", s.scale()...);
}
// Its fields are private: its size tells that there are none but these three.
KORVO_WALK_FILLS(FPLibrary::FPTransform, 2 * sizeof(FPLibrary::FPVector) + sizeof(FPLibrary::FPQuaternion))

template <class V, Is<FPLibrary::FPRandom::State>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "mag01", s.mag01...);
    Visit(v, "mt", s.mt...);
    Visit(v, "mti", s.mti...);
}
// Its arrays are too long to count element by element; it has no padding, so its size does.
KORVO_WALK_FILLS(FPLibrary::FPRandom::State, sizeof(FPLibrary::FPRandom::State::mag01) +
                                                 sizeof(FPLibrary::FPRandom::State::mt) +
                                                 sizeof(FPLibrary::FPRandom::State::mti))

// ---- Fighter ----

KORVO_STATE_WALK(PullIn, speed, forceStand, characterBodyPart, enemyBodyPart, targetDistance, _targetDistance, position)

KORVO_STATE_WALK(ControlsState, worldTransform, localTransform, afkTimer, applyRootMotion, currentBasicMove,
                 currentDrained, currentHitAnimation, currentState, currentSubState, DCMove, DCStance, gaugeDPS,
                 hitDetected, inhibitGainWhileDraining, isAirRecovering, ignoreCollisionMass, introPlayed, lit, mirror,
                 normalizedDistance, normalizedJumpArc, outroPlayed, roundMsgCasted, roundsWon, standardYRotation,
                 totalDrain, activePullIn, inputHeldDown, axisDirections)

KORVO_STATE_WALK(HitReceptionState, currentHit, stunTime, blockStunned, isBlocking, potentialBlock, potentialParry,
                 comboHits, comboDamage, comboHitDamage, airJuggleHits, consecutiveCrumple, airRecoveryType,
                 hitAnimationSpeed, hitStunDeceleration, firstHit, isDead, shakeCamera, shakeCharacter, shakeDensity,
                 shakeCameraDensity, standUpOverride)

KORVO_STATE_WALK(PlayingMove, move, currentFrame, overrideStartupFrame, currentTick, animationSpeedTemp,
                 currentFrameData, hitConfirmOnStrike, hitConfirmOnBlock, hitConfirmOnParry, hitAnimationOverride,
                 standUpOptions, armorHitsTaken, hitsDisabled, cancelable, castedProjectiles, castedForces,
                 castedParticles, castedSounds, castedAlerts, castedStanceChanges, castedVisibilityChanges,
                 castedSlowMotions, castedOverrides, castedCameraMovements, cameraMovementsOver, cameraMovementTimes)

KORVO_STATE_WALK(MovePlaybackState, currentMove, storedMove, storedMoveTime, executions)

KORVO_STATE_WALK(PhysicsState, airTime, appliedGravity, currentAirJumps, freeze, groundBounceTimes, horizontalForce,
                 isGroundBouncing, isLanding, isTakingOff, isWallBouncing, moveDirection, overrideAirAnimation,
                 overrideStunAnimation, verticalForce, verticalTotalForce, wallBounceTimes)

KORVO_STATE_WALK(ButtonSequenceRecord, buttonPress, chargeTime)

template <class V, Is<MoveSetState>... S> void VisitFields(V& v, const S&... s) {
    // Only the records in use: the rest of the ring is left over from earlier sequences.
    Visit(v, "records", std::span<const ButtonSequenceRecord>(s.records, static_cast<std::size_t>(s.recordCount))...);
    Visit(v, "lastTimePress", s.lastTimePress...);
    Visit(v, "totalAirMoves", s.totalAirMoves...);
    Visit(v, "animationPaused", s.animationPaused...);
    Visit(v, "overrideNextBlendingValue", s.overrideNextBlendingValue...);
    Visit(v, "currentCombatStance", s.currentCombatStance...);
}
// The ring counts once per record; its length is walked as the length of the records in use.
KORVO_WALK_ACCOUNTS_FOR(MoveSetState, std::extent_v<decltype(MoveSetState::records)> + 6)

KORVO_STATE_WALK(HitBoxState, hitBox, rendererBounds, state, hide, visibility, mappedPosition)

KORVO_STATE_WALK(HurtBoxState, hurtBox, rendererBounds, isBlock, position)

KORVO_STATE_WALK(BlockAreaState, blockArea, position)

KORVO_STATE_WALK(HitBoxesState, isHit, hitConfirmType, collisionBoxSize, currentMirror, bakeSpeed, animationMaps,
                 hitBoxes, activeHurtBoxList, activeHurtBoxes, blockableArea, deltaPosition)

KORVO_STATE_WALK(ClipListClipPlayback, index, time, weight, fadeDuration, sampledTime, sampledWeight, enabled,
                 fadingOut)

template <class V, Is<ClipListPlayback>... S> void VisitFields(V& v, const S&... s) {
    // Only the clips in use: the rest of the array is left over from earlier saves.
    Visit(v, "clips", std::span<const ClipListClipPlayback>(s.clips.data(), s.count)...);
}
// The count is walked as the length of the clips in use.
KORVO_WALK_ACCOUNTS_FOR(ClipListPlayback, 2)

KORVO_STATE_WALK(LegacyControlState, currentAnimationData, animState, secondsPlayed, normalizedTime, realSecondsPlayed,
                 speed, normalizedSpeed, currentMirror, globalSpeed, lastPosition, hostPlayback)

KORVO_STATE_WALK(AnimatorPlayback, controller, state, time, nextState, nextTime, fadeDuration, fadeElapsed, speed,
                 parameters, rootMotionDelta)

KORVO_STATE_WALK(AnimatorControlState, currentAnimationData, normalizedTime, secondsPlayed, timesPlayed, speed,
                 normalizedSpeed, currentMirror, currentNormalizedTime, currentState, currentSpeed, hostPlayback)

KORVO_STATE_WALK(CharacterRunTime, currentCombatStance, currentLifePoints, currentGaugePoints)

KORVO_STATE_WALK(ClipPlayerState, legacy, animator)

KORVO_STATE_WALK(FighterState, controls, reception, playback, physics, moveSet, hitBoxes, clips, character)

// ---- Frame ----

KORVO_STATE_WALK(TransformState, position, rotation, active)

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
// The six walked and the host object.
KORVO_WALK_ACCOUNTS_FOR(InstantiatedSceneObjectState, 7)

// What the action is and whose, not where its callback lives: the same in every process.
template <class V, Is<DelayedAction>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "action", s.id...);
    Visit(v, "steps", s.steps...);
}
// It has constructors and a private field (the countdown's own mark, never state), so only its
// size can tell: the callback, the steps, the identity and that mark, and the padding after them.
KORVO_WALK_FILLS(DelayedAction,
                 (sizeof(Action) + sizeof(int) + sizeof(DelayedActionId) + sizeof(bool) + alignof(DelayedAction) - 1) /
                     alignof(DelayedAction) * alignof(DelayedAction))

// The hub's simulated values first (the base record), then the rest of the match's.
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
// The base record, whose fields are walked here (in the order the digest has always taken
// them), and the three of the match.
KORVO_WALK_ACCOUNTS_FOR(GlobalState, 4)
KORVO_WALK_ACCOUNTS_FOR(KorvoSimulatedState, 12)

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
    Visit(v, "position", s.position...);
    Visit(v, "rotation", s.rotation...);
    Visit(v, "fieldOfView", s.fieldOfView...);
    Visit(v, "currentLookAtPosition", s.currentLookAtPosition...);
    Visit(v, "standardDistance", s.standardDistance...);
    Visit(v, "setUp", s.setUp...);
    Visit(v, "movementSpeed", s.movementSpeed...);
    Visit(v, "rotationSpeed", s.rotationSpeed...);
}
// The controller's record is one field of the camera's and its own fields are walked here.
KORVO_WALK_ACCOUNTS_FOR(CameraState, 2)
KORVO_WALK_ACCOUNTS_FOR(CameraScriptState, 16)

// A projectile and its object are ones the host made (a rollback that fires again makes new
// ones, and the first run's are gone by the time the two runs are compared): the list counts
// them, and each one's state is its object's (InstantiatedSceneObjectState).
template <class V, Is<ProjectileState>... S> void VisitFields(V& v, const S&... s) {
    Visit(v, "projectile", (s.projectile != nullptr)...);
}
// The handle and the behaviour: one presence between them.
KORVO_WALK_ACCOUNTS_FOR(ProjectileState, 2)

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
KORVO_WALK_ACCOUNTS_FOR(CharacterState, 5)

KORVO_STATE_WALK(FluxStates, networkFrame, global, camera, player1, player2)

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

// The dotted path of the field a walk is at ("player1.fighter.physics.verticalForce",
// "global.delayedActions[2].steps"): the Enter, EnterIndex and Leave of a visitor that names
// fields.
class FieldPath {
public:
    void Enter(std::string_view name) {
        _marks.push_back(_path.size());
        if (!name.empty()) {
            if (!_path.empty()) {
                _path += '.';
            }
            _path += name;
        }
    }
    void EnterIndex(std::size_t index) {
        _marks.push_back(_path.size());
        _path += '[';
        _path += std::to_string(index);
        _path += ']';
    }
    void Leave() {
        _path.resize(_marks.back());
        _marks.pop_back();
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
    std::vector<std::size_t> _marks;
};

// Walks the state (or several side by side) with the visitor.
template <class V, class T, class... Ts> void Walk(V& v, const T& first, const Ts&... rest) {
    Visit(v, {}, first, rest...);
}

} // namespace Korvo3D::FluxFields
