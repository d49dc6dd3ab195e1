// Installs the reader of authored scene files: build-list paths without a
// code builder are JSON files under the assets folder.
//
//   {"objects": [ {object entry}, ... ]}

#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/data/asset_reload.hpp"
#include "engine/data/data_error.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/hierarchy_reader.hpp"
#include "engine/data/resources.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

namespace {

// Reading and checking a template file costs about as much as making this
// many objects.
constexpr std::size_t TemplateReadCost = 100;

// A scene file being built: its top-level entries in order, a part at a time.
class SceneFileRead final : public SceneManager::SceneBuild {
public:
    explicit SceneFileRead(Scene& scene)
        : _scene(scene),
          _key(Resources::Normalize(scene.Path())),
          _stamp(Stamp(_key)),
          _doc(Resources::ReadJsonShared(_key)),
          _context(_key),
          _reader(scene) {
        const nlohmann::json& doc = *_doc;
        if (!doc.is_object()) {
            _context.Fail("expected a scene {\"objects\": [...]}, got " +
                          detail::DescribeJson(doc));
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") {
                ReadContext::Segment at(_context, it.key());
                _context.Fail("unknown key \"" + it.key() + "\" of a scene (keys: objects)");
            }
        }
        const auto found = doc.find("objects");
        if (found == doc.end()) {
            _context.Fail(
                "expected a scene {\"objects\": [...]}, got an object without \"objects\"");
        }
        _objects = &*found;
        if (!_objects->is_array()) {
            ReadContext::Segment at(_context, "objects");
            _context.Fail("expected an array of objects, got " + detail::DescribeJson(*_objects));
        }
        _context.SetScope(&_reader);
    }

    // Builds top-level entries until about `budget` objects were made; a
    // template read for the first time counts as TemplateReadCost objects.
    bool Step(int budget) override {
        try {
            const std::size_t madeBefore = _scene.MadeCount();
            const std::size_t assetsBefore = Resources::LoadedCount();
            const auto spent = [&] {
                return _scene.MadeCount() - madeBefore +
                       (Resources::LoadedCount() - assetsBefore) * TemplateReadCost;
            };
            {
                ReadContext::Segment at(_context, "objects");
                while (_next < _objects->size() && spent() < static_cast<std::size_t>(budget)) {
                    ReadContext::Segment item(_context, _next);
                    _reader.ReadObject((*_objects)[_next], nullptr, _context);
                    ++_next;
                }
            }
            if (_next < _objects->size()) {
                return false;
            }
            _reader.ResolveReferences(_context);
            _reader.RunChecks();
            return true;
        } catch (...) {
            // Nothing of a refused scene gets its first callbacks.
            _reader.DestroyBuilt();
            throw;
        }
    }

    bool Stale() const override { return Stamp(_key) != _stamp; }

private:
    // The file's size and change time.
    static std::pair<std::uintmax_t, std::filesystem::file_time_type> Stamp(
        const std::string& key) {
        std::error_code error;
        const std::filesystem::path file = Resources::Resolve(key);
        return {std::filesystem::file_size(file, error),
                std::filesystem::last_write_time(file, error)};
    }

    Scene& _scene;
    std::string _key;
    std::pair<std::uintmax_t, std::filesystem::file_time_type> _stamp;
    std::shared_ptr<const nlohmann::json> _doc;
    const nlohmann::json* _objects = nullptr;
    ReadContext _context;
    detail::HierarchyReader _reader;
    std::size_t _next = 0;
};

std::unique_ptr<SceneManager::SceneBuild> StartSceneFile(Scene& scene) {
    return std::make_unique<SceneFileRead>(scene);
}

void ReadSceneFile(Scene& scene) {
    SceneFileRead read(scene);
    while (!read.Step(std::numeric_limits<int>::max())) {
    }
}

// Raises DataError for a path that leaves the assets folder, so that a load
// names that instead of a missing file.
bool ProbeSceneFile(std::string_view path) {
    std::error_code error;
    return std::filesystem::is_regular_file(Resources::Resolve(path), error);
}

[[maybe_unused]] const bool g_readerInstalled = [] {
    SceneManager::SetReader(&StartSceneFile, &ProbeSceneFile);
    return true;
}();

}  // namespace

void Resources::CheckScene(std::string_view path) {
    const std::string key = Resources::Normalize(path);
    detail::BuildAndDiscard(key, &ReadSceneFile);
}

}  // namespace Engine
