#pragma once

namespace FPLibrary {

// The frame a transform operation is expressed in: the world axes, or the transform's own.
enum class Space { World = 0, Self = 1 };

} // namespace FPLibrary
