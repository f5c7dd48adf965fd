#pragma once

// What one rendered frame shows, as plain data: the layers above fill it from the match, a
// renderer draws it. Floats throughout; nothing here feeds back into the simulation.

#include "fixedmath/Color.h"
#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Korvo3D {

// The meshes a renderer instances. The world is left-handed: x right, y up, z away from a
// camera with the identity rotation.
enum class DrawShape : int {
    // A unit cube scaled by `scale` as half extents.
    Box = 0,
    // A capsule along its local y axis: scale.x is the radius, scale.y half the length of the
    // straight part (0 gives a sphere).
    Capsule = 1,
    Count = 2,
};

// How a shape is shaded. Each material is drawn in one call per shape, however many instances.
enum class DrawMaterial : int {
    // Lit by the key light and the sky, opaque.
    Lit = 0,
    // Glowing, unlit and added to what is behind it: hit sparks and effects.
    Glow = 1,
    Count = 2,
};

struct DrawInstance {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    Color colour{1, 1, 1, 1};
};

// A soft round shadow on the floor: its centre (on the floor), radius and darkness (0 to 1).
struct DrawShadow {
    Vector3 centre;
    float radius = 1;
    float darkness = 0.5f;
};

struct DrawCamera {
    Vector3 position;
    Quaternion rotation;    // looks along its local +z with +y up
    float fieldOfView = 40; // vertical, in degrees
    float nearPlane = 0.3f;
    float farPlane = 400;
};

struct DrawLight {
    Vector3 direction{0.35f, -0.8f, 0.45f}; // where the key light shines to
    Color colour{1, 0.96f, 0.9f, 1};
    Color ambient{0.32f, 0.34f, 0.4f, 1};
};

struct DrawList {
    DrawCamera camera;
    DrawLight light;
    Color background{0.05f, 0.05f, 0.07f, 1};
    // Drawn over everything (a fade); alpha 0 draws nothing.
    Color overlay{0, 0, 0, 0};
    std::array<std::array<std::vector<DrawInstance>, static_cast<std::size_t>(DrawShape::Count)>,
               static_cast<std::size_t>(DrawMaterial::Count)>
        instances;
    std::vector<DrawShadow> shadows;

    std::vector<DrawInstance>& Of(DrawMaterial material, DrawShape shape) {
        return instances[static_cast<std::size_t>(material)][static_cast<std::size_t>(shape)];
    }
    const std::vector<DrawInstance>& Of(DrawMaterial material, DrawShape shape) const {
        return instances[static_cast<std::size_t>(material)][static_cast<std::size_t>(shape)];
    }
    // Empties the list and keeps its memory, so that refilling it each frame allocates nothing.
    void Clear() {
        for (auto& shapes : instances) {
            for (auto& list : shapes) {
                list.clear();
            }
        }
        shadows.clear();
        overlay = {0, 0, 0, 0};
    }
};

} // namespace Korvo3D
