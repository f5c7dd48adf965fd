#pragma once

#include "definitions/InputReferences.h"
#include "host/InputMap.h"

#include <memory>
#include <span>
#include <vector>

namespace Korvo3D {

// The device bindings a player's authored inputs ask for by default: each input's name bound
// to its default and alternative keys and its joystick axis (an axis: the positive keys and
// the stick push it right or up, the negative keys left or down). Inputs without a name are
// left out; so are key names left empty.
std::vector<InputBinding> AuthoredBindings(std::span<const std::shared_ptr<InputReferences>> references);

} // namespace Korvo3D
