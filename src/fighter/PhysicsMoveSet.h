#pragma once

#include "fixedmath/Fix64.h"

#include <string>
#include <string_view>

namespace Korvo3D {

struct BasicMoveInfo;
struct BasicMoves;

// What a fighter's physics asks of its move set: the current stance's basic moves, the air
// attack count, and playing and timing basic moves. The move set implements it.
class PhysicsMoveSet {
public:
    virtual ~PhysicsMoveSet() = default;

    virtual const BasicMoves& GetBasicMoves() const = 0;
    // Attack moves started in the current jump: one more, and none once the fighter lands.
    virtual void CountAirMove() = 0;
    virtual void ResetAirMoves() = 0;
    virtual void PlayBasicMove(const BasicMoveInfo& basicMove) = 0;
    virtual void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName) = 0;
    // The same with a cross-fade of its own instead of the move's or the character's.
    virtual void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName,
                               FPLibrary::Fix64 blendingTime) = 0;
    virtual bool IsBasicMovePlaying(const BasicMoveInfo& basicMove) const = 0;
    // The name of the clip now playing (the last one played, even once it has ended).
    virtual std::string_view GetCurrentClipName() const = 0;
    // The registered name of a basic move's clip number clipNum.
    virtual std::string GetAnimationString(const BasicMoveInfo& basicMove, int clipNum) const = 0;
    // Seconds.
    virtual FPLibrary::Fix64 GetAnimationLength(const std::string& name) const = 0;
    virtual void SetAnimationSpeed(const std::string& name, FPLibrary::Fix64 speed) = 0;
    virtual void SetAnimationNormalizedSpeed(const std::string& name, FPLibrary::Fix64 speed) = 0;
};

} // namespace Korvo3D
