#pragma once
// Loading and unloading scenes. The build list orders the scenes of a game:
// index 0 the splash scene, index 1 the game scene, then the level scenes.
// A scene path is filled either by a builder registered in code or by the
// scene reader that the data layer installs for authored files.

#include <cstdint>
#include <functional>
#include <memory>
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
// An authored scene being read into a scene, a part at a time.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Builds the next part, about `budget` objects (at least one top-level
    // entry), and says whether the scene is complete. Raises an error when
    // the file is refused, after destroying what it built of it.
    virtual bool Step(int budget) = 0;
    // Whether the file changed since the build began.
    virtual bool Stale() const = 0;
};
// Starts reading a scene from its path (the file is read and checked at
// once); raises an error when the path cannot be read.
using SceneReader = std::function<std::unique_ptr<SceneBuild>(Scene& scene)>;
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

// Builds an authored scene ahead of its load, about PreparedObjectsPerFrame
// objects at the end of each frame, so that the load that follows only
// brings it up instead of holding its frame up with the whole build. Nothing
// of a prepared scene is seen before its load: it is not listed and its
// components get no callbacks. A load of the path takes the prepared scene
// (built to its end in the load's frame if it is not complete yet), in the
// same frame as without preparation; a scene whose file changed meanwhile
// is built afresh. At most MaxPreparedScenes wait; a further one drops the
// oldest. A path that cannot be loaded is ignored here: its load reports it.
inline constexpr int PreparedObjectsPerFrame = 250;
inline constexpr int MaxPreparedScenes = 2;
void PrepareScene(std::string_view path);
// Drops every prepared scene (an asset they were built from was reloaded).
void ForgetPreparedScenes();
// The engine objects of the prepared scenes: their scene objects and
// components.
int PreparedObjectCount();
// The parts of prepared scenes built so far by this runtime (one at most
// at the end of each frame): a tool tells the frames that built one.
std::uint64_t PreparedPartsBuilt();

Scene& ActiveScene();
void SetActiveScene(Scene& scene);
// Loaded scenes in load order, the persistent scene not included.
std::vector<Scene*> LoadedScenes();
// The same into `out`, which keeps its room: for a search made in play.
void LoadedScenesInto(std::vector<Scene*>& out);
// The first loaded scene with this path, or null.
Scene* FindScene(std::string_view path);
bool IsLoaded(const Scene* scene);

// The scene of objects kept across scene loads.
Scene& PersistentScene();
// Moves a root object (and its hierarchy) to the persistent scene.
void KeepAcrossLoads(SceneObject& root);

}  // namespace SceneManager
}  // namespace Engine
