#pragma once

#include "util/FieldList.h"

namespace Korvo3D {

// End-of-clip behaviour of an animation clip, with the host's values. Default lets the player
// choose (its own default wrap mode).
enum class WrapMode : int { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
KORVO_ENUM_NAMES(WrapMode, {WrapMode::Default, "Default"}, {WrapMode::Once, "Once"}, {WrapMode::Loop, "Loop"},
                 {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"})

} // namespace Korvo3D
