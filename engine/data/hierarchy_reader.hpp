#pragma once
// Engine-internal: builds scene objects from the object entries of a scene
// or template file, records the local ids and resolves the references
// between them once the hierarchy exists. Used by the scene reader and by
// authored templates.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/data/read_context.hpp"
#include "engine/data/reference_scope.hpp"
#include "engine/data/type_info.hpp"

namespace Engine {
class Component;
class Scene;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::detail {

// Authored object hierarchies nest at most this many levels deep, counting
// the objects that templates bring: building, activating and destroying
// walk hierarchies recursively, so there must be an end.
inline constexpr int kMaxHierarchyDepth = 64;

// The members of an object entry or a template instance, found once.
struct EntryMembers;

class HierarchyReader final : public ReferenceScope {
public:
    explicit HierarchyReader(Scene& scene) : _scene(scene) {}

    // Builds an object entry (or a template instance) under `parent`.
    // `context` must have this reader as its scope.
    SceneObject& ReadObject(const nlohmann::json& entry, Transform* parent, ReadContext& context);
    // Sets every recorded reference; raises DataError for a dangling one.
    void ResolveReferences(const ReadContext& context);
    // Runs the registered checks of the components read (those of template
    // instances too), once every reference and override is set.
    void RunChecks();
    // Destroys at once every object this reader built (after an error).
    void DestroyBuilt();

    // The object or component with a local id, or null.
    Object* FindId(std::string_view id) const;
    void Request(LocalReference reference) override;

private:
    // `top`: made directly under the caller's parent, so destroyed on error.
    SceneObject& ReadEntry(const nlohmann::json& entry, Transform* parent, ReadContext& context,
                           bool top);
    SceneObject& ReadInstance(const EntryMembers& entry, Transform* parent, ReadContext& context,
                              bool top);
    void ReadCommon(const EntryMembers& entry, SceneObject& object, ReadContext& context,
                    bool partialTransform);
    void ReadChildrenAndComponents(const EntryMembers& entry, SceneObject& object,
                                   ReadContext& context);
    void ReadComponent(const nlohmann::json& entry, SceneObject& owner, ReadContext& context);
    void ApplyOverride(const nlohmann::json& entry, const HierarchyReader& inner, SceneObject& root,
                       ReadContext& context);
    void AddId(const nlohmann::json* id, Object& target, ReadContext& context);

    Scene& _scene;
    std::map<std::string, Object*, std::less<>> _ids;
    std::vector<LocalReference> _requests;
    std::vector<Ref<SceneObject>> _roots;  // made directly under the caller's parent
    struct PendingCheck {
        Ref<Component> component;
        const TypeInfo* type;
        std::string file;
        std::string pointer;  // of the component's entry
    };
    std::vector<PendingCheck> _checks;
};

}  // namespace Engine::detail
