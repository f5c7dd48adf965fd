#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/MoveEnums.h"
#include "fixedmath/Fix64.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace Korvo3D {

struct MoveInfo;

// One execution of an authored move: the definition by pointer and the run-time values of this
// execution as plain values, so that buffering, starting and rolling back a move copies a few
// bytes instead of the whole asset. Timed events and frame links are tracked by their index in
// the definition's lists; entries from kMaxTracked on are never cast nor opened (camera
// movements from kMaxCameraMovements on), and loading a stance warns about a move that has more.
struct PlayingMove {
    static constexpr std::size_t kMaxTracked = 64;
    static constexpr std::size_t kMaxCameraMovements = 4;
    using Flags = std::bitset<kMaxTracked>;

    const MoveInfo* move = nullptr;
    int currentFrame = 0;
    int overrideStartupFrame = 0;
    FPLibrary::Fix64 currentTick;
    FPLibrary::Fix64 animationSpeedTemp;
    CurrentFrameData currentFrameData = CurrentFrameData::Any;
    bool hitConfirmOnStrike = false;
    bool hitConfirmOnBlock = false;
    bool hitConfirmOnParry = false;
    bool hitAnimationOverride = false;
    StandUpOptions standUpOptions = StandUpOptions::None;
    int armorHitsTaken = 0; // hits the move's armour absorbed in this execution
    Flags hitsDisabled;     // per hit: connected, so spent for this execution unless continuous
    Flags cancelable;       // per frame link
    Flags castedProjectiles;
    Flags castedForces;
    Flags castedParticles;
    Flags castedSounds;
    Flags castedAlerts;
    Flags castedStanceChanges;
    Flags castedVisibilityChanges;
    Flags castedSlowMotions;
    Flags castedOverrides;
    Flags castedCameraMovements;
    Flags cameraMovementsOver;
    std::array<FPLibrary::Fix64, kMaxCameraMovements> cameraMovementTimes{}; // seconds since each started

    explicit PlayingMove(const MoveInfo* definition = nullptr) : move(definition) {}
    const MoveInfo& Info() const { return *move; }
};

} // namespace Korvo3D
