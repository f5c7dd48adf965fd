#pragma once

#include <string>

namespace Korvo3D {

// A shader program of a vertex and a fragment shader's GLSL source, on the current context; 0,
// with why in `error`, when one does not compile or they do not link.
unsigned LinkShaders(const char* vertex, const char* fragment, std::string& error);

} // namespace Korvo3D
