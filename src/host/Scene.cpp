/*
 * Creates, looks up and retires the objects of a scene, which are held in creation order.
 * Templates are copied in two passes, first the hierarchy and then the components. Destroy only
 * sets marks; CollectDestroyed later takes the marked objects off the list, releases their
 * components, unlinks them and frees them.
 */
#include "host/Scene.h"

#include "host/Log.h"
#include "host/ResourceRegistry.h"

#include <algorithm>
#include <cassert>

namespace Korvo3D {

Scene::~Scene() {
    // Component destructors may create objects; those go in the next round.
    while (!_objects.empty()) {
        for (const auto& object : _objects) {
            object->_destroyed = true;
        }
        CollectDestroyed();
    }
}

SceneObject& Scene::Create(std::string name, SceneObject* parent) {
    // Not make_shared: the constructor is private to the scene.
    _objects.push_back(std::shared_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& object = *_objects.back();
    // Under a parent already marked destroyed, SetParent marks the new object too, so lookups skip
    // it from the start.
    object.SetParent(parent);
    return object;
}

SceneObject& Scene::Instantiate(const SceneTemplate& sceneTemplate, SceneObject* parent) {
    Instantiation created;
    SceneObject& root = CreateFrom(sceneTemplate, parent, created);
    // CreateFrom records an object before it descends to the children, so a parent gets its
    // components before its children get theirs.
    for (const auto& [from, object] : created) {
        for (const auto& addComponent : from->components) {
            addComponent(*object);
        }
    }
    return root;
}

LoadResult<SceneObject*> Scene::Instantiate(const ResourceRef& templatePath, SceneObject* parent) {
    LoadResult<SceneObject*> result;
    const ResourceRegistry* registry = ResourceRegistry::Current();
    if (registry == nullptr) {
        result.error = "No resources loaded to instantiate \"" + templatePath.path + "\" from.";
        Log::Warning(result.error);
        return result;
    }
    const auto loaded = registry->Load<SceneTemplate>(templatePath);
    if (!loaded) {
        // Load has already logged this error, so it is only passed on.
        result.error = loaded.error;
        return result;
    }
    result.value = &Instantiate(*loaded.value, parent);
    return result;
}

SceneObject& Scene::CreateFrom(const SceneTemplate& sceneTemplate, SceneObject* parent, Instantiation& created) {
    SceneObject& object = Create(sceneTemplate.name, parent);
    object.position = sceneTemplate.position;
    object.rotation = sceneTemplate.rotation;
    object.SetActive(sceneTemplate.active);
    created.emplace_back(&sceneTemplate, &object);
    for (const SceneTemplate& child : sceneTemplate.children) {
        CreateFrom(child, &object, created);
    }
    return object;
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& object : _objects) {
        if (object->destroyed() || object->name() != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return object.get();
        }
        // A failed descent does not end the search: if two objects are named Game and only the
        // second has a child Player1, "Game/Player1" is still found.
        if (SceneObject* found = object->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

void Scene::Destroy(SceneObject* object) {
    if (object != nullptr) {
        assert(&object->scene() == this);
        object->MarkDestroyed();
    }
}

void Scene::CollectDestroyed() {
    assert(!_collecting && "CollectDestroyed must not be called from a component's destructor");
    _collecting = true;
    // Objects created by component destructors during the collection join the live list.
    const auto firstDead = std::stable_partition(_objects.begin(), _objects.end(),
                                                 [](const auto& object) { return !object->destroyed(); });
    // The dead are moved out before any component destructor runs. Such a destructor may call
    // Create, which can reallocate _objects, and the loops below must not be walking that list.
    std::vector<std::shared_ptr<SceneObject>> dead(std::make_move_iterator(firstDead),
                                                   std::make_move_iterator(_objects.end()));
    _objects.erase(firstDead, _objects.end());
    // Newest first, so the objects of an instantiated template lose their components in the
    // reverse of the order in which they were created.
    for (auto object = dead.rbegin(); object != dead.rend(); ++object) {
        (*object)->ReleaseComponents();
    }
    // Parent and child links are plain pointers. Each dead object has to leave its parent's list
    // while both exist, or a surviving parent would keep a dangling child.
    for (const auto& object : dead) {
        object->Detach();
    }
    _collecting = false;
    // The objects are freed here, after every link to them is gone.
}

} // namespace Korvo3D
