#pragma once

// The camera arithmetic of the draw list, shared by the renderer and whoever needs to know
// where a point of the world lands on the picture.

#include "host/DrawList.h"

#include <array>
#include <cmath>
#include <optional>

namespace Korvo3D {

// Column-major 4x4, as OpenGL takes it.
using DrawMatrix = std::array<float, 16>;

inline DrawMatrix Multiply(const DrawMatrix& a, const DrawMatrix& b) {
    DrawMatrix m{};
    for (std::size_t column = 0; column < 4; ++column) {
        for (std::size_t row = 0; row < 4; ++row) {
            float sum = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            m[column * 4 + row] = sum;
        }
    }
    return m;
}

inline Vector3 RotateByCamera(const Quaternion& q, const Vector3& v) {
    const Vector3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
    return {v.x + q.w * t.x + (q.y * t.z - q.z * t.y), v.y + q.w * t.y + (q.z * t.x - q.x * t.z),
            v.z + q.w * t.z + (q.x * t.y - q.y * t.x)};
}

// From the world (left-handed, the camera looking along its +z) to clip space.
inline DrawMatrix ViewProjection(const DrawCamera& camera, float aspect) {
    const Vector3 right = RotateByCamera(camera.rotation, {1, 0, 0});
    const Vector3 up = RotateByCamera(camera.rotation, {0, 1, 0});
    const Vector3 forward = RotateByCamera(camera.rotation, {0, 0, 1});
    const Vector3& p = camera.position;
    // Rows: right, up and backwards (the eye of OpenGL looks down its -z).
    DrawMatrix view{right.x, up.x, -forward.x, 0, right.y, up.y, -forward.y, 0,
                    right.z, up.z, -forward.z, 0, 0,       0,    0,          1};
    view[12] = -(right.x * p.x + right.y * p.y + right.z * p.z);
    view[13] = -(up.x * p.x + up.y * p.y + up.z * p.z);
    view[14] = forward.x * p.x + forward.y * p.y + forward.z * p.z;
    const float f = 1.0f / std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    const float n = camera.nearPlane;
    const float fa = camera.farPlane;
    DrawMatrix projection{};
    projection[0] = f / aspect;
    projection[5] = f;
    projection[10] = (fa + n) / (n - fa);
    projection[11] = -1;
    projection[14] = 2 * fa * n / (n - fa);
    return Multiply(projection, view);
}

struct PixelPoint {
    float x = 0; // from the left
    float y = 0; // from the top
};

// Where a world point is drawn on a picture of that size; none behind the camera.
inline std::optional<PixelPoint> Project(const DrawCamera& camera, const Vector3& point, int width, int height) {
    const DrawMatrix m = ViewProjection(camera, static_cast<float>(width) / static_cast<float>(height));
    const float x = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
    const float y = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    if (w <= 1e-6f) {
        return std::nullopt;
    }
    return PixelPoint{(x / w * 0.5f + 0.5f) * static_cast<float>(width),
                      (0.5f - y / w * 0.5f) * static_cast<float>(height)};
}

} // namespace Korvo3D
