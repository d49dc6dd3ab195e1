// Installs the reader of authored scene files: build-list paths without a
// code builder are JSON files under the assets folder.
//
//   {"objects": [ {object entry}, ... ]}

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/data/asset_reload.hpp"
#include "engine/data/data_error.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/hierarchy_reader.hpp"
#include "engine/data/resources.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

namespace {

void ReadSceneFile(Scene& scene) {
    const std::string key = Resources::Normalize(scene.Path());
    const std::shared_ptr<const nlohmann::json> shared = Resources::ReadJsonShared(key);
    const nlohmann::json& doc = *shared;
    ReadContext context(key);
    if (!doc.is_object()) {
        context.Fail("expected a scene {\"objects\": [...]}, got " + detail::DescribeJson(doc));
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects") {
            ReadContext::Segment at(context, it.key());
            context.Fail("unknown key \"" + it.key() + "\" of a scene (keys: objects)");
        }
    }
    const auto found = doc.find("objects");
    if (found == doc.end()) {
        context.Fail("expected a scene {\"objects\": [...]}, got an object without \"objects\"");
    }
    const nlohmann::json& objects = *found;
    ReadContext::Segment at(context, "objects");
    if (!objects.is_array()) {
        context.Fail("expected an array of objects, got " + detail::DescribeJson(objects));
    }
    detail::HierarchyReader reader(scene);
    context.SetScope(&reader);
    try {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            ReadContext::Segment item(context, i);
            reader.ReadObject(objects[i], nullptr, context);
        }
        reader.ResolveReferences(context);
        reader.RunChecks();
    } catch (...) {
        // Nothing of a refused scene gets its first callbacks.
        reader.DestroyBuilt();
        throw;
    }
}

// Raises DataError for a path that leaves the assets folder, so that a load
// names that instead of a missing file.
bool ProbeSceneFile(std::string_view path) {
    std::error_code error;
    return std::filesystem::is_regular_file(Resources::Resolve(path), error);
}

[[maybe_unused]] const bool g_readerInstalled = [] {
    SceneManager::SetReader(&ReadSceneFile, &ProbeSceneFile);
    return true;
}();

}  // namespace

void Resources::CheckScene(std::string_view path) {
    const std::string key = Resources::Normalize(path);
    detail::BuildAndDiscard(key, &ReadSceneFile);
}

}  // namespace Engine
