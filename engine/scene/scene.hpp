#pragma once
// A loaded scene: the objects it owns, its path and build index.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_store.hpp"

namespace Engine {

class SceneObject;
class Transform;
class Scene;
namespace detail {
struct LoadedScenes;
void MoveSubtreeToScene(SceneObject& root, Scene& target);
void ClearScene(Scene& scene);
}  // namespace detail

class Scene {
public:
    Scene(std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Path as listed in the build list, such as "scenes/game.json".
    const std::string& Path() const { return _path; }
    // The file name without folder and extension.
    std::string Name() const;
    // Position in the build list, -1 for scenes not in it.
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    int Handle() const { return _handle; }

    // A new active object in this scene, under `parent` when given (the
    // parent must belong to this scene).
    SceneObject& CreateObject(std::string name = "SceneObject", Transform* parent = nullptr);

    // Live objects without a parent, in creation order.
    std::vector<SceneObject*> RootObjects() const;
    // Every live object, in creation order.
    std::vector<SceneObject*> Objects() const;
    // The same into `out`, which keeps its room: for a search made in play.
    void ObjectsInto(std::vector<SceneObject*>& out) const;
    int ObjectCount() const;
    // Objects made in this scene, destroyed ones included until the end of
    // the frame frees them: what a part of a build made, at no cost.
    std::size_t MadeCount() const { return _objects.Slots().size(); }

private:
    friend struct detail::LoadedScenes;
    friend class SceneManagerImpl;
    friend void detail::MoveSubtreeToScene(SceneObject&, Scene&);
    friend void detail::ClearScene(Scene&);

    std::string _path;
    int _buildIndex;
    int _handle;
    bool _loaded = true;
    ObjectStore _objects{*this};
};

}  // namespace Engine
