/*
 * Carries out scene loads and unloads for the current runtime, from a process-wide registry of
 * paths, builders and reader. A load runs through BuildSome, which creates the objects and holds
 * their components back, and then BringUp, which lists the scene and starts them. Synchronous
 * loads do this at once, asynchronous ones wait in a queue for RunSceneOperations, and prepared
 * ones run BuildSome a part per frame until a load takes them over. Unloaded scenes are cleared at
 * once but retired, not freed, until the sweep finds them empty.
 */
#include "engine/scene/scene_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/scene/loaded_scenes.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_internal.hpp"

namespace Engine {

// The scene registry lives for the process: the build list and the code
// builders are set up once, like a game's build settings.
class SceneManagerImpl {
public:
    static SceneManagerImpl& Get() {
        static SceneManagerImpl instance;
        return instance;
    }

    std::vector<std::string> buildList;
    std::map<std::string, SceneManager::SceneBuilder, std::less<>> builders;
    SceneManager::SceneReader reader;
    SceneManager::SceneProbe probe;

    using Operation = detail::LoadedScenes::Operation;

    // Builds the next part of the operation's scene, about `budget`
    // objects; true once it is complete. A scene made in code is listed and
    // made active before its builder runs (the builder may create objects in
    // the active scene) and is built whole.
    static bool BuildSome(Operation& op, int budget) {
        const auto begin = std::chrono::steady_clock::now();
        try {
            detail::LifecycleBatch batch;
            // True only until the operation has its scene: afterwards an authored scene sits in
            // `building`, and one made in code is in the state.
            if (!op.building && op.state->scene == nullptr) {
                op.building = std::make_unique<Scene>(op.path, SceneManager::BuildIndexOf(op.path));
                if (auto it = Get().builders.find(op.path); it != Get().builders.end()) {
                    List(op);
                    it->second(*op.state->scene);
                    op.complete = true;
                } else if (Get().reader) {
                    op.build = Get().reader(*op.building);
                } else {
                    throw std::runtime_error(
                        fmt::format("Scene \"{0}\" cannot be found.", op.path));
                }
            }
            if (!op.complete) {
                op.complete = op.build->Step(budget);
            }
            // Takes the components made by this part out of the batch, so that closing it starts
            // none of them; BringUp does that once the scene is whole.
            std::vector<Ref<Component>> part = batch.Withhold();
            op.withheld.insert(op.withheld.end(), part.begin(), part.end());
        } catch (...) {
            // Leaves nothing half-built behind, then passes the error on: a load reports it, a
            // preparation drops the operation.
            Abandon(op);
            throw;
        }
        op.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        return op.complete;
    }

    // Lists the complete scene of the operation and brings its components up.
    static Scene& BringUp(Operation& op) {
        const auto begin = std::chrono::steady_clock::now();
        // A scene made in code was already listed by BuildSome, which left `building` empty.
        if (op.building) {
            List(op);
        }
        {
            detail::LifecycleBatch batch;
            // The components of every part start here together, after the scene is listed, so that
            // their callbacks find it loaded.
            batch.BringUpWith(op.withheld);
            op.withheld.clear();
        }
        if (StartupProfile::Enabled()) {
            // Build time is summed over the parts, so a scene prepared in three parts of 0.01 s
            // and started in 0.02 s is recorded as 0.05 s.
            StartupProfile::Record(
                fmt::format("scene: {0} read and started", op.path),
                op.seconds + std::chrono::duration<double>(std::chrono::steady_clock::now() - begin)
                                 .count());
        }
        return *op.state->scene;
    }

    // Lists the operation's scene (after unloading the others, in Single
    // mode) and makes it active when it should be.
    static void List(Operation& op) {
        detail::LoadedScenes& impl = detail::LoadedScenes::Current();
        if (op.mode == LoadSceneMode::Single) {
            // Load has already unloaded the others; this pass removes what was listed since, such
            // as the empty scene that EnsureActive makes when something asks for the active scene
            // during the build.
            UnloadAll();
        }
        Scene& scene = *op.building;
        impl.scenes.push_back(std::move(op.building));
        if (op.mode == LoadSceneMode::Single || impl.active == nullptr) {
            impl.active = &scene;
        }
        op.state->scene = &scene;
    }

    static void UnloadAll() {
        detail::LoadedScenes& impl = detail::LoadedScenes::Current();
        // Empties the list before destroying anything, so that code run by the destruction does
        // not find scenes that are on their way out.
        auto scenes = std::move(impl.scenes);
        impl.scenes.clear();
        impl.active = nullptr;
        for (auto& scene : scenes) {
            detail::ClearScene(*scene);
            impl.Retire(std::move(scene));
        }
    }

    // Destroys what a build made so far.
    static void Abandon(Operation& op) {
        op.withheld.clear();
        // The build was started with a reference to the scene, so it goes before the scene does.
        op.build.reset();
        if (op.building) {
            detail::ClearScene(*op.building);
            detail::LoadedScenes::Current().Retire(std::move(op.building));
        } else if (op.state->scene != nullptr) {
            // A scene made in code is already listed when its builder throws, so it is unloaded
            // like any other.
            Unload(*op.state->scene);
            op.state->scene = nullptr;
        }
    }

    // The prepared build of a path, taken out of the prepared list; none
    // when there is none or its file changed since.
    static std::optional<Operation> TakePrepared(const std::string& path) {
        auto& prepared = detail::LoadedScenes::Current().prepared;
        auto it = std::find_if(prepared.begin(), prepared.end(),
                               [&](const Operation& op) { return op.path == path; });
        if (it == prepared.end()) {
            return std::nullopt;
        }
        Operation op = std::move(*it);
        prepared.erase(it);
        // A prepared operation whose first part was never built has no build yet, so nothing can
        // be stale: the load starts it from the beginning.
        if (op.build && op.build->Stale()) {
            Abandon(op);
            return std::nullopt;
        }
        return op;
    }

    // A load, whole in this frame: the other scenes go first (Single), then
    // the new scene (prepared ahead or built now) is brought up.
    static Scene& Load(const std::string& path, LoadSceneMode mode) {
        std::optional<Operation> prepared = TakePrepared(path);
        Operation op = prepared ? std::move(*prepared)
                                : Operation{Operation::Kind::Load, path, mode, 0,
                                            std::make_shared<AsyncOperation::State>()};
        // PrepareScene could not know the mode and stored Additive; List goes by the one asked for
        // now.
        op.mode = mode;
        if (mode == LoadSceneMode::Single) {
            UnloadAll();
        }
        // Finishes a partly prepared scene or builds a new one from its start; for a complete one
        // the first call returns true at once.
        while (!BuildSome(op, std::numeric_limits<int>::max())) {
        }
        return BringUp(op);
    }

    static void Unload(Scene& scene) {
        detail::LoadedScenes& impl = detail::LoadedScenes::Current();
        auto it = std::find_if(impl.scenes.begin(), impl.scenes.end(),
                               [&](const auto& s) { return s.get() == &scene; });
        // The persistent scene is never in this list, so a request to unload it ends here without
        // effect.
        if (it == impl.scenes.end()) {
            return;
        }
        // Takes ownership before the entry is erased: otherwise the erase would destroy the scene
        // that ClearScene still needs.
        auto owned = std::move(*it);
        impl.scenes.erase(it);
        detail::ClearScene(scene);
        if (impl.active == &scene) {
            impl.active = nullptr;
        }
        impl.Retire(std::move(owned));
        EnsureActive();
    }

    // There is always an active scene to create objects in.
    static void EnsureActive() {
        detail::LoadedScenes& impl = detail::LoadedScenes::Current();
        if (impl.active != nullptr) {
            return;
        }
        if (impl.scenes.empty()) {
            impl.scenes.push_back(std::make_unique<Scene>("", -1));
        }
        // The oldest loaded scene takes over: with A, B and C loaded in that order and A active,
        // unloading A makes B active.
        impl.active = impl.scenes.front().get();
    }

    static std::string PathOf(int buildIndex) {
        const auto& list = Get().buildList;
        // With three scenes, 0 to 2 are accepted; -1, which BuildIndexOf gives for an unknown
        // path, is refused like 3.
        if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
            throw std::out_of_range(
                fmt::format("Build index {0} is out of range: the build list has {1} scenes.",
                            buildIndex, list.size()));
        }
        return list[static_cast<std::size_t>(buildIndex)];
    }

    static void Require(std::string_view path) {
        auto& self = Get();
        if (self.builders.find(path) != self.builders.end()) {
            return;
        }
        // The probe's own error (a path leaving the assets folder) says more.
        if (path.empty() || !self.probe || !self.probe(path)) {
            throw std::runtime_error(fmt::format("Scene \"{0}\" cannot be found.", path));
        }
    }
};

namespace SceneManager {

// Scenes that exist already keep the index they were built with.
void SetBuildList(std::vector<std::string> paths) {
    SceneManagerImpl::Get().buildList = std::move(paths);
}

const std::vector<std::string>& BuildList() {
    return SceneManagerImpl::Get().buildList;
}

int BuildIndexOf(std::string_view path) {
    const auto& list = BuildList();
    auto it = std::find(list.begin(), list.end(), path);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void RegisterBuilder(std::string path, SceneBuilder builder) {
    SceneManagerImpl::Get().builders[std::move(path)] = std::move(builder);
}

void SetReader(SceneReader reader, SceneProbe probe) {
    auto& self = SceneManagerImpl::Get();
    self.reader = std::move(reader);
    self.probe = std::move(probe);
}

bool CanLoad(std::string_view path) {
    auto& self = SceneManagerImpl::Get();
    if (path.empty()) {
        return false;
    }
    if (self.builders.find(path) != self.builders.end()) {
        return true;
    }
    try {
        return self.probe && self.probe(path);
    } catch (const std::exception&) {
        return false;
    }
}

Scene& LoadScene(std::string_view path) {
    // Checked before Load unloads anything, so an unknown path leaves the current scenes alone.
    SceneManagerImpl::Require(path);
    return SceneManagerImpl::Load(std::string(path), LoadSceneMode::Single);
}

Scene& LoadScene(int buildIndex) {
    return LoadScene(SceneManagerImpl::PathOf(buildIndex));
}

AsyncOperation LoadSceneAsync(std::string_view path, LoadSceneMode mode) {
    if (mode != LoadSceneMode::Single && mode != LoadSceneMode::Additive) {
        throw std::invalid_argument(
            fmt::format("Invalid scene load mode {0}.", static_cast<int>(mode)));
    }
    SceneManagerImpl::Require(path);
    auto state = std::make_shared<AsyncOperation::State>();
    detail::LoadedScenes::Current().operations.push_back(
        {detail::LoadedScenes::Operation::Kind::Load, std::string(path), mode, 0, state});
    return AsyncOperation(state);
}

AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return LoadSceneAsync(SceneManagerImpl::PathOf(buildIndex), mode);
}

void PrepareScene(std::string_view path) {
    auto& self = SceneManagerImpl::Get();
    auto& prepared = detail::LoadedScenes::Current().prepared;
    // Builders are left out because BuildSome lists their scene at once, which must not happen to
    // a prepared scene. A path already waiting keeps its build.
    if (path.empty() || self.builders.find(path) != self.builders.end() || !CanLoad(path) ||
        std::any_of(prepared.begin(), prepared.end(),
                    [&](const auto& op) { return op.path == path; })) {
        return;
    }
    if (prepared.size() >= static_cast<std::size_t>(MaxPreparedScenes)) {
        // With A and B waiting, preparing C destroys what was built of A and leaves B and C.
        SceneManagerImpl::Abandon(prepared.front());
        prepared.erase(prepared.begin());
    }
    prepared.push_back({detail::LoadedScenes::Operation::Kind::Load, std::string(path),
                        LoadSceneMode::Additive, 0, std::make_shared<AsyncOperation::State>()});
}

void ForgetPreparedScenes() {
    detail::AbandonPreparedScenes();
}

int PreparedObjectCount() {
    int count = 0;
    for (const auto& op : detail::LoadedScenes::Current().prepared) {
        if (op.building) {
            for (const SceneObject* object : op.building->Objects()) {
                // An object with three components counts as 4.
                count += 1 + static_cast<int>(object->Components().size());
            }
        }
    }
    return count;
}

std::uint64_t PreparedPartsBuilt() {
    return detail::LoadedScenes::Current().preparedParts;
}

AsyncOperation UnloadSceneAsync(Scene& scene) {
    auto state = std::make_shared<AsyncOperation::State>();
    // Keeps the handle instead of a pointer, since the scene may be gone by the time the operation
    // runs.
    detail::LoadedScenes::Current().operations.push_back(
        {detail::LoadedScenes::Operation::Kind::Unload, scene.Path(), LoadSceneMode::Single,
         scene.Handle(), state});
    return AsyncOperation(state);
}

Scene& ActiveScene() {
    SceneManagerImpl::EnsureActive();
    return *detail::LoadedScenes::Current().active;
}

void SetActiveScene(Scene& scene) {
    // IsLoaded also accepts the persistent scene, which must not become active: hence the second
    // test. A scene refused here changes nothing and raises no error.
    if (IsLoaded(&scene) && &scene != detail::LoadedScenes::Current().persistent.get()) {
        detail::LoadedScenes::Current().active = &scene;
    }
}

std::vector<Scene*> LoadedScenes() {
    std::vector<Scene*> out;
    LoadedScenesInto(out);
    return out;
}

void LoadedScenesInto(std::vector<Scene*>& out) {
    out.clear();
    for (const auto& s : detail::LoadedScenes::Current().scenes) {
        out.push_back(s.get());
    }
}

Scene* FindScene(std::string_view path) {
    for (const auto& s : detail::LoadedScenes::Current().scenes) {
        if (s->Path() == path) {
            return s.get();
        }
    }
    return nullptr;
}

bool IsLoaded(const Scene* scene) {
    const auto& impl = detail::LoadedScenes::Current();
    if (scene == impl.persistent.get()) {
        return true;
    }
    return std::any_of(impl.scenes.begin(), impl.scenes.end(),
                       [&](const auto& s) { return s.get() == scene; });
}

Scene& PersistentScene() {
    auto& impl = detail::LoadedScenes::Current();
    if (!impl.persistent) {
        impl.persistent = std::make_unique<Scene>("persistent", -1);
    }
    return *impl.persistent;
}

void KeepAcrossLoads(SceneObject& root) {
    if (root.GetTransform().Parent() != nullptr) {
        Log::Warning(
            fmt::format("Only root objects can be kept across scene loads; \"{0}\" has a parent.",
                        root.Name()));
        return;
    }
    detail::MoveSubtreeToScene(root, PersistentScene());
}

}  // namespace SceneManager

namespace detail {
void RunSceneOperations() {
    detail::LoadedScenes& impl = detail::LoadedScenes::Current();
    // Callbacks run by these operations may ask for more; those land in the emptied member queue
    // and wait for the next run.
    auto operations = std::move(impl.operations);
    impl.operations.clear();
    for (auto& op : operations) {
        try {
            if (op.kind == detail::LoadedScenes::Operation::Kind::Load) {
                // Load fills a state of its own, so the scene is copied into the one the caller
                // holds.
                op.state->scene = &SceneManagerImpl::Load(op.path, op.mode);
            } else {
                for (const auto& s : impl.scenes) {
                    if (s->Handle() == op.unloadHandle) {
                        // Unload erases from the list being walked, so the loop must stop right
                        // after. A handle no longer listed matches nothing, and the operation
                        // still ends as done.
                        SceneManagerImpl::Unload(*s);
                        break;
                    }
                }
            }
        } catch (const std::exception& e) {
            op.state->failed = true;
            op.state->error = e.what();
            Log::Error(e.what());
        }
        // Set after a failure too, or a routine awaiting the operation would never resume.
        op.state->done = true;
    }
}

void BuildPreparedPart(LoadedScenes& scenes) {
    for (auto it = scenes.prepared.begin(); it != scenes.prepared.end(); ++it) {
        if (it->complete) {
            continue;
        }
        ++scenes.preparedParts;
        try {
            SceneManagerImpl::BuildSome(*it, SceneManager::PreparedObjectsPerFrame);
        } catch (const std::exception&) {
            // Its load builds it again and reports what is wrong.
            scenes.prepared.erase(it);
        }
        // One part per call limits the work added to a frame; after the erase above, the iterator
        // is no longer valid either.
        return;
    }
}

void AbandonPreparedScenes() {
    auto prepared = std::move(LoadedScenes::Current().prepared);
    for (auto& op : prepared) {
        SceneManagerImpl::Abandon(op);
    }
}

namespace {
// The registration happens as this constant is initialised, at program start, with no call needed.
const bool g_preparationRegistered =
    RegisterServiceSystem<&BuildPreparedPart>(FramePhase::EndOfFrame, 0, "scene preparation");
}
}  // namespace detail

const std::string& AsyncOperation::Error() const {
    // Gives a handle without a state something to refer to, since a reference is returned.
    static const std::string none;
    return _state ? _state->error : none;
}

}  // namespace Engine
