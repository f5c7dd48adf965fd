#pragma once

#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"
#include "host/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Korvo3D {

// A scene-object hierarchy to instantiate (a stage, a fighter, an effect, a HUD). The content
// loader builds these and registers them by resource path; Scene::Instantiate copies one.
struct SceneTemplate {
    std::string name;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    // Each adds one component to a new instance.
    std::vector<std::function<void(SceneObject&)>> components;
    std::vector<SceneTemplate> children;

    // Every instance gets its own copy of the prototype.
    template <class T> SceneTemplate& AddComponent(T prototype) {
        components.push_back(
            [prototype = std::move(prototype)](SceneObject& object) { object.AddComponent<T>(prototype); });
        return *this;
    }
};

} // namespace Korvo3D
