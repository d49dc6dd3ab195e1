#include "engine/scene/scene_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"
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

    static void Fill(Scene& scene) {
        auto& self = Get();
        if (auto it = self.builders.find(scene.Path()); it != self.builders.end()) {
            it->second(scene);
        } else if (self.reader) {
            self.reader(scene);
        } else {
            throw std::runtime_error(fmt::format("Scene \"{0}\" cannot be found.", scene.Path()));
        }
    }

    static Scene& Load(const std::string& path, LoadSceneMode mode) {
        detail::LoadedScenes& impl = detail::LoadedScenes::Current();
        if (mode == LoadSceneMode::Single) {
            auto scenes = std::move(impl.scenes);
            impl.scenes.clear();
            impl.active = nullptr;
            for (auto& scene : scenes) {
                detail::ClearScene(*scene);
                impl.Retire(std::move(scene));
            }
        }
        auto owned = std::make_unique<Scene>(path, SceneManager::BuildIndexOf(path));
        Scene& scene = *owned;
        impl.scenes.push_back(std::move(owned));
        if (mode == LoadSceneMode::Single || impl.active == nullptr) {
            impl.active = &scene;
        }
        const auto begin = std::chrono::steady_clock::now();
        try {
            detail::LifecycleBatch batch;
            Fill(scene);
        } catch (...) {
            Unload(scene);
            throw;
        }
        if (StartupProfile::Enabled()) {
            StartupProfile::Record(
                fmt::format("scene: {0} read and started", path),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
        return scene;
    }

    static void Unload(Scene& scene) {
        detail::LoadedScenes& impl = detail::LoadedScenes::Current();
        auto it = std::find_if(impl.scenes.begin(), impl.scenes.end(),
                               [&](const auto& s) { return s.get() == &scene; });
        if (it == impl.scenes.end()) {
            return;
        }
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
        impl.active = impl.scenes.front().get();
    }

    static std::string PathOf(int buildIndex) {
        const auto& list = Get().buildList;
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

AsyncOperation UnloadSceneAsync(Scene& scene) {
    auto state = std::make_shared<AsyncOperation::State>();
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
    if (IsLoaded(&scene) && &scene != detail::LoadedScenes::Current().persistent.get()) {
        detail::LoadedScenes::Current().active = &scene;
    }
}

std::vector<Scene*> LoadedScenes() {
    std::vector<Scene*> out;
    for (const auto& s : detail::LoadedScenes::Current().scenes) {
        out.push_back(s.get());
    }
    return out;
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
    auto operations = std::move(impl.operations);
    impl.operations.clear();
    for (auto& op : operations) {
        try {
            if (op.kind == detail::LoadedScenes::Operation::Kind::Load) {
                op.state->scene = &SceneManagerImpl::Load(op.path, op.mode);
            } else {
                for (const auto& s : impl.scenes) {
                    if (s->Handle() == op.unloadHandle) {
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
        op.state->done = true;
    }
}
}  // namespace detail

const std::string& AsyncOperation::Error() const {
    static const std::string none;
    return _state ? _state->error : none;
}

}  // namespace Engine
