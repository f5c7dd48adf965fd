#pragma once

#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"
#include "host/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvo3D {

class Scene;
class SceneObject;

// A reference to a scene object that knows when the object is gone: Get() is null once the
// object has been destroyed (even before its memory is released). Records that outlive their
// objects, such as spawned-object records kept after the match root is destroyed, hold these.
class SceneObjectHandle {
public:
    SceneObjectHandle() = default;
    SceneObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class SceneObject;
    explicit SceneObjectHandle(std::weak_ptr<SceneObject> object)
        : _object(std::move(object)), _raw(_object.lock().get()) {}
    // The weak reference tells whether the object is still there; the plain pointer spares a
    // lock on every look-up (objects live and die on the thread of their scene).
    std::weak_ptr<SceneObject> _object;
    SceneObject* _raw = nullptr;
};

// A host object: a name, a parent, children in the order they were attached, an active flag
// and components. Objects are created and destroyed through their Scene.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Local placement, for presentation only.
    Vector3 position;
    Quaternion rotation;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& scene() const { return _scene; }
    SceneObjectHandle handle() { return SceneObjectHandle(weak_from_this()); }

    SceneObject* parent() const { return _parent; }
    // Includes children already destroyed but not yet released (see Scene::CollectDestroyed).
    // Creating or moving children changes the list at once; destroying them does not.
    const std::vector<SceneObject*>& children() const { return _children; }
    // Moves this object under another one of the same scene (null: to the top level), as its
    // last child. An object cannot become its own descendant.
    void SetParent(SceneObject* parent);
    // The descendant at a path of child names separated by '/', such as "Player1/Head".
    SceneObject* FindChild(std::string_view path) const;

    bool activeSelf() const { return _active; }
    // Active itself and all its ancestors, and not destroyed.
    bool activeInHierarchy() const;
    void SetActive(bool active) { _active = active; }
    // Destruction has been requested; the object is dead to every lookup from then on.
    bool destroyed() const { return _destroyed; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    std::size_t componentCount() const { return _components.size(); }

    // The first component of that type (or derived from it), or null.
    template <class T> T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    // Appends every component of that type (or derived from it), in the order they were added.
    template <class T> void GetComponents(std::vector<T*>& into) const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                into.push_back(found);
            }
        }
    }

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}

    void Attach(std::unique_ptr<Component> component);
    void Detach();
    void MarkDestroyed();
    void ReleaseComponents();

    Scene& _scene;
    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _active = true;
    bool _destroyed = false;
};

} // namespace Korvo3D
