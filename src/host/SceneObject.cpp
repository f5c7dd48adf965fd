/*
 * Keeps the tree links, destroyed marks and components of a scene object. Components are owned
 * here, while parent and children are plain pointers that Detach clears before the scene frees an
 * object. A destroyed mark spreads down the subtree, and path lookups skip the objects that carry
 * it.
 */
#include "host/SceneObject.h"

#include <algorithm>
#include <cassert>

namespace Korvo3D {

SceneObject* SceneObjectHandle::Get() const {
    // The expired test has to come before destroyed(), because _raw dangles once the object's
    // memory is released.
    return _raw != nullptr && !_object.expired() && !_raw->destroyed() ? _raw : nullptr;
}

SceneObject::~SceneObject() {
    ReleaseComponents();
}

void SceneObject::SetParent(SceneObject* parent) {
    assert(parent == nullptr || &parent->_scene == &_scene);
    for (const SceneObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        assert(ancestor != this && "an object cannot become its own descendant");
    }
    // Detaching first means that setting the same parent again moves the object to the end of the
    // list instead of listing it twice.
    Detach();
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
        if (parent->_destroyed) {
            // A live subtree moved under a destroyed parent dies with it. The reverse does not
            // hold: a destroyed object moved under a live parent stays destroyed.
            MarkDestroyed();
        }
    }
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* child : _children) {
        if (child->_destroyed || child->_name != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child;
        }
        if (SceneObject* found = child->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (!object->_active || object->_destroyed) {
            return false;
        }
    }
    return true;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->_sceneObject = this;
    Component& attached = *component;
    _components.push_back(std::move(component));
    // Called last, when the component already knows its object and is on the list, so the callback
    // can look up itself and those added before it.
    attached.OnAttached();
}

void SceneObject::Detach() {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        _parent = nullptr;
    }
}

void SceneObject::ReleaseComponents() {
    // The reverse order of their addition, so a component can rely on those added before it.
    // Each is off the list before its destructor runs, so lookups never meet a half-gone one.
    while (!_components.empty()) {
        std::unique_ptr<Component> component = std::move(_components.back());
        _components.pop_back();
        component.reset();
    }
}

void SceneObject::MarkDestroyed() {
    _destroyed = true;
    for (SceneObject* child : _children) {
        child->MarkDestroyed();
    }
}

} // namespace Korvo3D
