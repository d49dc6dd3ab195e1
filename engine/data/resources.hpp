#pragma once
// Authored files under the assets folder: data assets (a JSON object with
// "$type" at its top) and object templates (a JSON object entry), loaded by
// path, cached by path and owned by the resource store, which lives as long
// as the runtime (or the process, when loaded without one). Paths are
// relative to the assets folder and may not leave it: absolute paths, ".."
// and symbolic links that lead outside are refused.
//
//   auto& audio = Engine::Resources::Load<AudioModule>("modules/audio.json");
//   for (LevelData* level : Engine::Resources::LoadAll<LevelData>("levels")) ...
//
// Errors raise DataError naming the file and the place in it.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.hpp"
#include "engine/data/data_error.hpp"

namespace Engine::detail {
std::string ReadableTypeName(std::type_index type);
}

namespace Engine::Resources {

// The assets folder; "assets" in the working folder until set (the game's
// --assets DIR sets it).
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();

// "a/./b//c.json" -> "a/b/c.json"; refuses empty, absolute and ".." paths.
std::string Normalize(std::string_view path);
// The file on disk for an authored path, refused when it leaves the assets
// folder (also through a symbolic link).
std::filesystem::path Resolve(std::string_view path);
bool Exists(std::string_view path);
// The parsed file (comments allowed); malformed JSON is refused.
nlohmann::json ReadJson(std::string_view path);
// While on, ReadJson keeps each file it parsed and gives it again, without
// reading it, for as long as the file's size and change time stay as they
// were: for a process that plays many games on assets that do not change
// meanwhile (the difficulty report's workers). Off by default, since an
// edit may keep both within the file system's clock tick. Resolve then
// also keeps the place of each file it found, and LoadAll the files of each
// folder it searched, per assets folder: files added or removed meanwhile
// are not seen. Turning it off forgets the files, places and folders kept.
void KeepParsedFiles(bool keep);
// ReadJson for a reader that only looks: while files are kept, the kept
// document itself, without a copy.
std::shared_ptr<const nlohmann::json> ReadJsonShared(std::string_view path);

// The data asset or template at `path`, loaded on first request.
Asset& LoadAsset(std::string_view path);
// Every asset under `folder` (recursively, in path order) that is a T:
// data assets for asset types, template files for ObjectTemplate. Scene
// files (with "objects") are skipped; a file naming an unknown type is refused.
std::vector<Asset*> LoadAllAssets(std::string_view folder, bool (*isWanted)(const Asset&),
                                  bool wantTemplates);
// Whether the path is loaded already.
bool IsLoaded(std::string_view path);
// The assets the store holds: each path loaded so far, kept until the
// store goes (a long run's object count includes them).
std::size_t LoadedCount();

template <class T>
T& Load(std::string_view path) {
    Asset& asset = LoadAsset(path);
    if (T* typed = dynamic_cast<T*>(&asset)) {
        return *typed;
    }
    throw DataError(asset.Path(), "",
                    "the asset is " + detail::ReadableTypeName(typeid(asset)) + ", not " +
                        detail::ReadableTypeName(typeid(T)));
}

template <class T>
std::vector<T*> LoadAll(std::string_view folder);

}  // namespace Engine::Resources

#include "engine/scene/object_template.hpp"

template <class T>
std::vector<T*> Engine::Resources::LoadAll(std::string_view folder) {
    std::vector<T*> out;
    bool (*isWanted)(const Asset&) = [](const Asset& a) {
        return dynamic_cast<const T*>(&a) != nullptr;
    };
    for (Asset* asset : LoadAllAssets(folder, isWanted, std::is_base_of_v<ObjectTemplate, T>)) {
        out.push_back(static_cast<T*>(asset));
    }
    return out;
}
