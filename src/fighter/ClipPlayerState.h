#pragma once

#include "fighter/AnimatorControl.h"
#include "fighter/LegacyControl.h"

namespace Korvo3D {

// What a rollback restores of a fighter's clip player. A fighter has one player, of its
// character's animation type, and only that player's record is written; the other keeps what
// it holds. Plain values: copying it allocates nothing.
struct ClipPlayerState {
    LegacyControlState legacy;
    AnimatorControlState animator;
};

} // namespace Korvo3D
