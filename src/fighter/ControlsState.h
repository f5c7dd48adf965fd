#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/CombatEnums.h"
#include "definitions/Hit.h"
#include "definitions/InputEnums.h"
#include "fixedmath/FPTransform.h"
#include "fixedmath/Fix64.h"

#include <array>
#include <optional>
#include <string>

namespace Korvo3D {

struct MoveInfo;

// The fighter controller's own values that a rollback restores, apart from those of hit
// reception (HitReceptionState) and of move playback (MovePlaybackState). Plain values and
// pointers to definitions: the one string keeps its storage between saves.
struct ControlsState {
    // One held time per ButtonPress value, indexed by the value.
    static constexpr int kButtonCount = static_cast<int>(ButtonPress::Start) + 1;
    // Axis bindings whose last read direction is remembered, in the order of the input map.
    static constexpr int kMaxAxes = 8;

    FPLibrary::FPTransform worldTransform; // the fighter's simulated position (no rotation)
    FPLibrary::FPTransform localTransform; // the model's offset and rotation inside the fighter
    FPLibrary::Fix64 afkTimer;
    bool applyRootMotion = false;
    BasicMoveReference currentBasicMove = BasicMoveReference::Idle;
    FPLibrary::Fix64 currentDrained;
    std::string currentHitAnimation;
    PossibleStates currentState = PossibleStates::Stand;
    SubStates currentSubState = SubStates::Resting;
    const MoveInfo* DCMove = nullptr;
    CombatStances DCStance = CombatStances::Stance1;
    FPLibrary::Fix64 gaugeDPS;
    bool hitDetected = false;
    bool inhibitGainWhileDraining = false;
    bool isAirRecovering = false;
    bool ignoreCollisionMass = false;
    bool introPlayed = false;
    bool lit = false;
    int mirror = 0;
    FPLibrary::Fix64 normalizedDistance;
    FPLibrary::Fix64 normalizedJumpArc;
    bool outroPlayed = false;
    bool roundMsgCasted = false;
    int roundsWon = 0;
    FPLibrary::Fix64 standardYRotation;
    FPLibrary::Fix64 totalDrain;
    // The pull towards a point in progress (its position is the run-time target).
    std::optional<PullIn> activePullIn;
    std::array<FPLibrary::Fix64, kButtonCount> inputHeldDown{};
    // The direction each axis binding read last (the binding's engineRelatedButton while the
    // axis is off neutral), so that its release is recognised. Kept here rather than written
    // into the shared binding, so that it rolls back with the fighter.
    std::array<ButtonPress, kMaxAxes> axisDirections{};
};

} // namespace Korvo3D
