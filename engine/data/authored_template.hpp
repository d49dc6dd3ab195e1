#pragma once
// An object template read from a file: a reusable hierarchy whose root entry
// has the same form as an object of a scene file. Each instantiation builds a
// fresh copy; a scene may override fields at the place of use.

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/scene/object_template.hpp"

namespace Engine {

namespace detail {
class HierarchyReader;
}

class AuthoredTemplate final : public ObjectTemplate {
public:
    // The root is shared, never changed: a document kept for other
    // runtimes' loads of the same file serves this template as it is.
    AuthoredTemplate(std::string path, std::shared_ptr<const nlohmann::json> root);

    // Raises DataError when the template's contents are refused; nothing it
    // began to build is left behind.
    SceneObject& Build(Scene& scene, Transform* parent) const override;

    const nlohmann::json& Root() const { return *_root; }
    // New contents read from the file again (live reload); instances built
    // before keep theirs.
    void SetRoot(std::shared_ptr<const nlohmann::json> root) { _root = std::move(root); }
    // Engine-internal: builds with a given reader, whose local ids then let
    // the place of use override fields of the template's objects.
    SceneObject& BuildWith(detail::HierarchyReader& reader, Transform* parent) const;

private:
    std::shared_ptr<const nlohmann::json> _root;
};

}  // namespace Engine
