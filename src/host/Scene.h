#pragma once

#include "host/CurrentInstance.h"
#include "host/LoadResult.h"
#include "host/ResourceRef.h"
#include "host/SceneObject.h"
#include "host/SceneTemplate.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// Owns the scene objects of one engine; the current scene of a thread is the one the engine
// on that thread works in.
//
// Destruction is deferred: Destroy marks the object and its whole subtree at once (lookups,
// handles and activeInHierarchy treat them as gone from that moment), but their memory and
// components stay until CollectDestroyed, which the host calls at a safe point after each
// fixed step and each rendered frame. So destroying objects while walking a child list or
// while a component of the dying object is still on the call stack is safe.
class Scene : public CurrentInstance<Scene> {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new empty object, the last child of the parent (null: a top-level object).
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // A copy of the template's hierarchy under the parent. Components are added once every
    // object of the copy exists.
    SceneObject& Instantiate(const SceneTemplate& sceneTemplate, SceneObject* parent = nullptr);
    // The template registered at the path in the current resource registry, instantiated; an
    // error (logged) when it cannot be found.
    LoadResult<SceneObject*> Instantiate(const ResourceRef& templatePath, SceneObject* parent = nullptr);

    // A name finds the first live object of that name, inactive ones included, in creation
    // order; a path such as "Game/Player1" finds a descendant of such an object.
    SceneObject* Find(std::string_view path) const;

    // The first component of that type on a live object, in creation order.
    template <class T> T* FindComponent() const {
        for (const auto& object : _objects) {
            if (!object->destroyed()) {
                if (T* component = object->GetComponent<T>()) {
                    return component;
                }
            }
        }
        return nullptr;
    }

    // Marks the object and its descendants destroyed; null is ignored.
    void Destroy(SceneObject* object);
    // Releases the destroyed objects: first all their components (while every object is still
    // there to look at), then the objects themselves.
    void CollectDestroyed();

    // Live and destroyed-but-not-collected objects.
    std::size_t objectCount() const { return _objects.size(); }

private:
    using Instantiation = std::vector<std::pair<const SceneTemplate*, SceneObject*>>;
    SceneObject& CreateFrom(const SceneTemplate& sceneTemplate, SceneObject* parent, Instantiation& created);

    std::vector<std::shared_ptr<SceneObject>> _objects;
    bool _collecting = false;
};

} // namespace Korvo3D
