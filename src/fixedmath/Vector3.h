#pragma once

namespace Korvo3D {

// Host float vector for presentation (camera, rendering). Never enters the simulation.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

} // namespace Korvo3D
