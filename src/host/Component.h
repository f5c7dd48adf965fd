#pragma once

#include <cassert>

namespace Korvo3D {

class SceneObject;

// Base of everything attached to a scene object (fighter scripts, trackers, UI parts). A
// component belongs to exactly one object and dies with it. Copying a component (templates
// do) copies its own fields only: the copy belongs to no object until it is added to one.
class Component {
public:
    Component() = default;
    Component(const Component&) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;

    // Called once the component belongs to its object (a template's instance is being made).
    virtual void OnAttached() {}

    SceneObject& sceneObject() const {
        assert(_sceneObject != nullptr && "the component is not attached to a scene object");
        return *_sceneObject;
    }

private:
    friend class SceneObject;
    SceneObject* _sceneObject = nullptr;
};

} // namespace Korvo3D
