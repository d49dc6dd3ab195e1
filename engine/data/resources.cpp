#include "engine/data/resources.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/data/authored_template.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/json_limits.hpp"
#include "engine/data/resource_store.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/whole_file.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace Engine {

// The choice is made on every call, so a reference kept from before a runtime was created or ended
// may name a different store than the next call does.
ResourceStore& ResourceStore::Current() {
    if (Runtime::Exists()) {
        return Runtime::Current().Service<ResourceStore>();
    }
    static ResourceStore processStore;
    return processStore;
}

namespace Resources {

namespace {

// A function-local static, so the setting is ready however early it is first used. A relative root
// such as the default is resolved against the working directory each time a path is looked up.
fs::path& RootSetting() {
    static fs::path root = "assets";
    return root;
}

// Compares whole path elements rather than characters, so "/game/assets2" is not inside
// "/game/assets". Both paths should be in canonical form already.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    // A trailing empty element (from "dir/") still counts as inside.
    return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

// Whether parsed files and resolved paths are kept (KeepParsedFiles).
bool keepParsed = false;

// The paths Resolve gave while files are kept, by the absolute assets
// folder and the normalised path.
std::map<std::string, fs::path>& Resolved() {
    static std::map<std::string, fs::path> paths;
    return paths;
}

// The JSON files found under each folder while files are kept, by the
// canonical assets folder and the folder searched.
std::map<std::string, std::vector<std::string>>& Listings() {
    static std::map<std::string, std::vector<std::string>> listings;
    return listings;
}

enum class FileKind { Asset, Template, Scene };

// The order matters: a document with both "$type" and "objects" is an asset. Everything
// unrecognised counts as a template, including values that are not objects, which LoadParsed
// refuses.
FileKind Classify(const json& doc) {
    if (doc.is_object() && doc.contains("$type")) {
        return FileKind::Asset;
    }
    if (doc.is_object() && doc.contains("objects")) {
        return FileKind::Scene;
    }
    return FileKind::Template;
}

// The entry of a data asset's "$type", checked to be a data asset type.
const TypeInfo& AssetType(const json& doc, ReadContext& context) {
    // The segment makes errors point at "/$type". The member must exist, which callers ensure by
    // calling this only for documents classified as Asset.
    ReadContext::Segment at(context, "$type");
    const json& name = doc["$type"];
    if (!name.is_string()) {
        context.Fail("expected a type name, got " + detail::DescribeJson(name));
    }
    const TypeInfo& info = TypeRegistry::Require(name.get_ref<const std::string&>(), context);
    if (info.category != TypeCategory::Asset) {
        context.Fail(fmt::format("{0} is not a data asset type", info.name));
    }
    return info;
}

// A template keeps `shared` itself; a data asset reads its fields from it.
Asset& LoadParsed(const std::string& key, const std::shared_ptr<const json>& shared) {
    const json& doc = *shared;
    ResourceStore& store = ResourceStore::Current();
    ReadContext context(key);
    if (!doc.is_object()) {
        context.Fail("expected an object at the top of the file, got " + detail::DescribeJson(doc));
    }
    switch (Classify(doc)) {
        case FileKind::Scene:
            context.Fail("this is a scene file; scenes are loaded through the scene manager");
        case FileKind::Template: {
            auto authored = std::make_unique<AuthoredTemplate>(key, shared);
            std::string name = fs::path(key).stem().string();
            if (auto it = doc.find("name"); it != doc.end() && it->is_string()) {
                name = it->get<std::string>();
            }
            authored->SetName(std::move(name));
            return store.Add(key, std::move(authored));
        }
        case FileKind::Asset:
            break;
    }
    const TypeInfo& info = AssetType(doc, context);
    void* raw = info.create();
    std::unique_ptr<Asset> owned(static_cast<Asset*>(info.asObject(raw)));
    owned->SetName(fs::path(key).stem().string());
    owned->SetPath(key);
    // Listed before its fields are read, so that assets referring to each
    // other in a circle find this one instead of loading it again.
    Asset& asset = store.Add(key, std::move(owned));
    try {
        TypeRegistry::ReadFields(info, raw, doc, context, {"$type"});
        if (info.check) {
            info.check(raw, context);
        }
    } catch (...) {
        store.Remove(key);
        throw;
    }
    return asset;
}

}  // namespace

// Only later file lookups change. Assets already in the store stay there, as their keys do not
// contain the root.
void SetRoot(fs::path root) {
    RootSetting() = std::move(root);
}

const fs::path& Root() {
    return RootSetting();
}

// Works on the text alone and never looks at the disk. Empty and "." parts are dropped, so
// "./ui//menu.json" and "ui/menu.json" share one key; ".." is refused even where the result would
// stay inside, as in "a/../b.json".
std::string Normalize(std::string_view path) {
    const std::string given(path);
    if (path.empty()) {
        throw DataError(given, "", "the path is empty");
    }
    if (path.front() == '/' || path.find('\0') != std::string_view::npos) {
        throw DataError(given, "", "the path leaves the assets folder (paths are relative to it)");
    }
    std::string out;
    std::size_t start = 0;
    // The bound includes the size itself: after a trailing slash, start equals the size and yields
    // one last empty part, which is skipped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            throw DataError(given, "", "the path leaves the assets folder (\"..\" is not allowed)");
        }
        if (!part.empty() && part != ".") {
            if (!out.empty()) {
                out.push_back('/');
            }
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) {
        throw DataError(given, "", "the path names no file");
    }
    return out;
}

fs::path Resolve(std::string_view path) {
    const std::string key = Normalize(path);
    std::error_code error;
    const fs::path absoluteRoot = fs::absolute(Root(), error);
    // While files are kept the folder stays as it is, links and all: a path
    // resolved once resolves the same way again, without asking the file
    // system for every step of it.
    std::string resolvedKey;
    if (keepParsed && !error) {
        resolvedKey = absoluteRoot.native() + '\0' + key;
        if (const auto known = Resolved().find(resolvedKey); known != Resolved().end()) {
            return known->second;
        }
    }
    // A canonical path has no link in any of its leading parts, so a file
    // that resolves to within the folder as written shows that folder to be
    // canonical already: the folder is worked out on its own only otherwise.
    fs::path full = fs::weakly_canonical(absoluteRoot / key, error);
    if (error || !absoluteRoot.has_filename() || absoluteRoot != absoluteRoot.lexically_normal() ||
        !IsWithin(full, absoluteRoot)) {
        const fs::path root = fs::weakly_canonical(absoluteRoot, error);
        full = fs::weakly_canonical(root / key, error);
        if (error || !IsWithin(full, root)) {
            throw DataError(key, "", "the path leaves the assets folder");
        }
    }
    if (!resolvedKey.empty() && fs::exists(full, error)) {
        Resolved().emplace(std::move(resolvedKey), full);
    }
    return full;
}

// A path that Normalize or Resolve refuses counts as not existing, and so does a folder.
bool Exists(std::string_view path) {
    try {
        std::error_code error;
        return fs::is_regular_file(Resolve(path), error);
    } catch (const DataError&) {
        return false;
    }
}

namespace {

// The files ReadJson parsed while KeepParsedFiles is on, by their place on
// disk, with the size and change time they had.
struct ParsedFile {
    std::uintmax_t bytes;
    fs::file_time_type changed;
    std::shared_ptr<const json> doc;
};
std::map<fs::path, ParsedFile>& Parsed() {
    static std::map<fs::path, ParsedFile> files;
    return files;
}

json ParseJson(const std::string& key, const fs::path& file);

}  // namespace

void KeepParsedFiles(bool keep) {
    keepParsed = keep;
    if (!keep) {
        Parsed().clear();
        Resolved().clear();
        Listings().clear();
    }
}

namespace {

// The place of the file at `key`, which must be a regular file.
fs::path ExistingFile(const std::string& key) {
    const fs::path file = Resolve(key);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        throw DataError(key, "", "the file does not exist");
    }
    return file;
}

// The file at `key`, found at `file` (a regular file), parsed, or while files
// are kept, the kept document when the file is as it was.
std::shared_ptr<const json> ReadJsonAt(const std::string& key, const fs::path& file) {
    if (!keepParsed) {
        return std::make_shared<const json>(ParseJson(key, file));
    }
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(file, error);
    const fs::file_time_type changed = fs::last_write_time(file, error);
    if (error) {
        return std::make_shared<const json>(ParseJson(key, file));
    }
    if (const auto kept = Parsed().find(file);
        kept != Parsed().end() && kept->second.bytes == bytes && kept->second.changed == changed) {
        return kept->second.doc;
    }
    auto doc = std::make_shared<const json>(ParseJson(key, file));
    Parsed().insert_or_assign(file, ParsedFile{bytes, changed, doc});
    return doc;
}

}  // namespace

std::shared_ptr<const json> ReadJsonShared(std::string_view path) {
    const std::string key = Normalize(path);
    return ReadJsonAt(key, ExistingFile(key));
}

json ReadJson(std::string_view path) {
    if (!keepParsed) {
        // Parsed into the value returned, with no shared copy to make.
        const std::string key = Normalize(path);
        return ParseJson(key, ExistingFile(key));
    }
    return *ReadJsonShared(path);
}

namespace {

json ParseJson(const std::string& key, const fs::path& file) {
    std::error_code error;
    if (const auto bytes = fs::file_size(file, error);
        !error && bytes > detail::kMaxJsonFileBytes) {
        throw DataError(key, "",
                        fmt::format("the file is {0}; authored files may be at most {1} MB",
                                    Megabytes(bytes), detail::kMaxJsonFileBytes / (1024 * 1024)));
    }
    std::string text;
    if (std::string why;
        ReadWholeFile(file.string(), detail::kMaxJsonFileBytes, text, why) != WholeFileRead::Ok) {
        throw DataError(key, "", "the file cannot be read");
    }
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string message = e.what();
        if (auto close = message.find("] ");
            message.rfind("[json.", 0) == 0 && close != std::string::npos) {
            message.erase(0, close + 2);
        }
        // The library quotes the bytes it read last, which may not be UTF-8:
        // those are shown as U+FFFD.
        message = json::parse(json(message).dump(-1, ' ', false, json::error_handler_t::replace))
                      .get<std::string>();
        throw DataError(key, "", "malformed JSON: " + message);
    } catch (const json::out_of_range&) {
        // The parser raises this only for a number beyond the range of a
        // double; find where it stands to name the place.
        const detail::ParseStop stop = detail::LocateParseStop(text);
        throw DataError(key, stop.pointer,
                        fmt::format("the number {0} is too large (numbers must lie within "
                                    "about -1.8e308 and 1.8e308)",
                                    stop.token));
    }
    ReadContext context(key);
    detail::CheckNesting(doc, context);
    return doc;
}

}  // namespace

bool IsLoaded(std::string_view path) {
    try {
        return ResourceStore::Current().Find(Normalize(path)) != nullptr;
    } catch (const DataError&) {
        return false;
    }
}

std::size_t LoadedCount() {
    return ResourceStore::Current().Size();
}

Asset& LoadAsset(std::string_view path) {
    const std::string key = Normalize(path);
    if (Asset* cached = ResourceStore::Current().Find(key)) {
        return *cached;
    }
    return LoadParsed(key, ReadJsonShared(key));
}

std::vector<Asset*> LoadAllAssets(std::string_view folder, bool (*isWanted)(const Asset&),
                                  bool wantTemplates) {
    std::string key;
    fs::path dir;
    std::error_code error;
    const bool whole = folder.empty() || folder == "." || folder == "./";
    if (whole) {
        dir = fs::weakly_canonical(fs::absolute(Root(), error), error);
    } else {
        key = Normalize(folder);
        dir = Resolve(key);
    }
    if (!fs::is_directory(dir, error)) {
        throw DataError(whole ? std::string(".") : key, "", "the folder does not exist");
    }
    const fs::path root = fs::weakly_canonical(fs::absolute(Root(), error), error);
    // While files are kept the folder stays as it is: its listing is made
    // once.
    std::vector<std::string> listed;
    const std::vector<std::string>* found = nullptr;
    const std::string listingKey = root.native() + '\0' + dir.native();
    if (keepParsed) {
        if (const auto kept = Listings().find(listingKey); kept != Listings().end()) {
            found = &kept->second;
        }
    }
    if (found == nullptr) {
        // A link that leads out of the assets folder is not part of it: the
        // search leaves it for the load that names it, which says which file
        // and which place refer to it.
        for (auto it = fs::recursive_directory_iterator(dir, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code linkError;
            if (it->is_symlink(linkError) &&
                !IsWithin(fs::weakly_canonical(it->path(), linkError), root)) {
                continue;
            }
            if (it->path().extension() == ".json" && it->is_regular_file(error)) {
                const std::string relative = it->path().lexically_relative(dir).generic_string();
                listed.push_back(key.empty() ? relative : key + "/" + relative);
            }
        }
        std::sort(listed.begin(), listed.end());
        found = keepParsed && !error
                    ? &Listings().insert_or_assign(listingKey, listed).first->second
                    : &listed;
    }
    const std::vector<std::string>& files = *found;
    std::vector<Asset*> out;
    for (const std::string& file : files) {
        Asset* asset = ResourceStore::Current().Find(file);
        if (asset == nullptr) {
            const std::shared_ptr<const json> shared = ReadJsonShared(file);
            const json& doc = *shared;
            const FileKind kind = Classify(doc);
            if (kind == FileKind::Scene || (kind == FileKind::Template) != wantTemplates) {
                continue;
            }
            if (kind == FileKind::Asset) {
                // Only assets of the wanted type are loaded: a throwaway
                // default value answers whether the type is one.
                ReadContext context(file);
                const TypeInfo& info = AssetType(doc, context);
                void* probe = info.create();
                const bool wanted = isWanted(*static_cast<Asset*>(info.asObject(probe)));
                info.destroy(probe);
                if (!wanted) {
                    continue;
                }
            }
            asset = &LoadParsed(file, shared);
        }
        if (isWanted(*asset)) {
            out.push_back(asset);
        }
    }
    return out;
}

}  // namespace Resources

namespace detail {

Asset& LoadReferencedAsset(const std::string& path, ReadContext& context) {
    // The store keeps assets by their normalised paths, so a path found as
    // it is written is one already: the asset of a template placed many
    // times is found without working the path out again.
    if (Asset* kept = ResourceStore::Current().Find(path)) {
        return *kept;
    }
    // Problems of the path itself belong to the referring field; problems
    // inside the referred file name that file. The file is found once and
    // read from where it was found.
    std::string key;
    fs::path file;
    try {
        key = Resources::Normalize(path);
        if (Asset* kept = ResourceStore::Current().Find(key)) {
            return *kept;
        }
        file = Resources::Resolve(key);
    } catch (const DataError& e) {
        context.Fail(fmt::format("\"{0}\": {1}", path, e.Reason()));
    }
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        context.Fail(fmt::format("the asset \"{0}\" does not exist", path));
    }
    return Resources::LoadParsed(key, Resources::ReadJsonAt(key, file));
}

}  // namespace detail
}  // namespace Engine
