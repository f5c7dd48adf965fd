#pragma once

namespace Korvo3D {

// Host float vector for presentation (UI, rendering). Never enters the simulation.
struct Vector2 {
    float x = 0, y = 0;
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

} // namespace Korvo3D
