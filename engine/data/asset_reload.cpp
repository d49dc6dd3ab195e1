/*
 * Reloads an already loaded asset from its file, changing the existing object in place so that
 * pointers to it stay valid. Both kinds of asset get a trial run first: a template is built into a
 * scratch scene that is thrown away, and a typed data asset is read into a temporary instance.
 * Only when the trial passes without an exception does the live asset take the new content.
 */
#include "engine/data/asset_reload.hpp"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/lifecycle.hpp"
#include "engine/data/authored_template.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/resource_store.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/loaded_scenes.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

namespace detail {

void BuildAndDiscard(const std::string& path, const std::function<void(Scene& scene)>& build) {
    LoadedScenes& scenes = LoadedScenes::Current();
    auto scratch = std::make_unique<Scene>(path, -1);
    {
        // Destroyed before the batch ends: no component is brought up.
        detail::LifecycleBatch batch;
        try {
            build(*scratch);
        } catch (...) {
            // The failure path also clears the scene while the batch is open, then retires it
            // before passing the error on.
            detail::ClearScene(*scratch);
            scenes.Retire(std::move(scratch));
            throw;
        }
        detail::ClearScene(*scratch);
    }
    // Its destroyed objects are freed at the next sweep; the scene goes with them.
    scenes.Retire(std::move(scratch));
}

}  // namespace detail

void Resources::Reload(std::string_view path) {
    const std::string key = Resources::Normalize(path);
    Asset* asset = ResourceStore::Current().Find(key);
    if (asset == nullptr) {
        throw DataError(key, "", "the file is not loaded, so there is nothing to reload");
    }
    // Scenes built ahead from the old asset would bring it back.
    SceneManager::ForgetPreparedScenes();
    const std::shared_ptr<const nlohmann::json> shared = Resources::ReadJsonShared(key);
    const nlohmann::json& doc = *shared;
    ReadContext context(key);
    if (!doc.is_object()) {
        context.Fail("expected an object at the top of the file, got " + detail::DescribeJson(doc));
    }
    if (auto* authored = dynamic_cast<AuthoredTemplate*>(asset)) {
        if (doc.contains("$type") || doc.contains("objects")) {
            context.Fail("this file was a template: keep it one (no \"$type\", no \"objects\")");
        }
        const AuthoredTemplate trial(key, shared);
        // A template that cannot be built throws here, before SetRoot touches the live one.
        detail::BuildAndDiscard(key, [&trial](Scene& scene) { trial.Build(scene, nullptr); });
        authored->SetRoot(shared);
        // A missing or non-string name leaves the asset's current name as it was.
        if (auto it = doc.find("name"); it != doc.end() && it->is_string()) {
            authored->SetName(it->get<std::string>());
        }
        return;
    }
    // Looks up the asset's dynamic type, not Asset itself, so that the file's "$type" is held to
    // what was loaded; another type could not be written into the same object.
    const TypeInfo* info = TypeRegistry::Find(typeid(*asset));
    if (info == nullptr || !doc.contains("$type") || doc["$type"] != info->name) {
        ReadContext::Segment at(context, "$type");
        context.Fail(fmt::format("this file was a {0}: keep its \"$type\"",
                                 info != nullptr ? info->name : std::string("data asset")));
    }
    // Read into a fresh one first, so that a refused file changes nothing.
    void* fresh = info->create();
    try {
        // "$type" is passed along because it was dealt with above and is not a field of the asset.
        TypeRegistry::ReadFields(*info, fresh, doc, context, {"$type"});
        if (info->check) {
            info->check(fresh, context);
        }
    } catch (...) {
        // `fresh` is an untyped raw pointer with no owner, so both the failing and the normal path
        // must destroy it by hand.
        info->destroy(fresh);
        throw;
    }
    info->destroy(fresh);
    // Reads the same document again, now into the live asset, which fromObject turns into the
    // untyped pointer ReadFields takes.
    TypeRegistry::ReadFields(*info, info->fromObject(asset), doc, context, {"$type"});
}

}  // namespace Engine
