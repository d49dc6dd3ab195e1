#pragma once
// Loading and unloading scenes. The build list orders the scenes of a game:
// index 0 the splash scene, index 1 the game scene, then the level scenes.
// A scene path is filled either by a builder registered in code or by the
// scene reader that the data layer installs for authored files.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/async_operation.hpp"

namespace Engine {

class Scene;
class SceneObject;

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

namespace SceneManager {

using SceneBuilder = std::function<void(Scene& scene)>;
// Fills a scene from its path; raises an error when the path cannot be read.
using SceneReader = std::function<void(Scene& scene)>;
// Whether the reader can load a path (file present and inside the assets);
// it may raise an error that says why not, which loads pass on.
using SceneProbe = std::function<bool(std::string_view path)>;

void SetBuildList(std::vector<std::string> paths);
const std::vector<std::string>& BuildList();
// -1 when the path is not in the build list.
int BuildIndexOf(std::string_view path);

// Registers a scene made in code under a path.
void RegisterBuilder(std::string path, SceneBuilder builder);
// Installs the reader for authored scene files (paths without a builder).
void SetReader(SceneReader reader, SceneProbe probe);
// Whether a load of this path would find the scene.
bool CanLoad(std::string_view path);

// Synchronous single load: every scene but the persistent one is unloaded,
// then the new scene is loaded and made active. Raises an error when the
// scene cannot be found.
Scene& LoadScene(std::string_view path);
Scene& LoadScene(int buildIndex);

// Asynchronous loads and unloads, carried out at the end of the current
// frame. Raises an error at once when the scene cannot be found.
AsyncOperation LoadSceneAsync(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
AsyncOperation UnloadSceneAsync(Scene& scene);

Scene& ActiveScene();
void SetActiveScene(Scene& scene);
// Loaded scenes in load order, the persistent scene not included.
std::vector<Scene*> LoadedScenes();
// The first loaded scene with this path, or null.
Scene* FindScene(std::string_view path);
bool IsLoaded(const Scene* scene);

// The scene of objects kept across scene loads.
Scene& PersistentScene();
// Moves a root object (and its hierarchy) to the persistent scene.
void KeepAcrossLoads(SceneObject& root);

}  // namespace SceneManager
}  // namespace Engine
