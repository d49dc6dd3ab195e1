/*
 * Turns the JSON entries of scene and template files into live scene objects. ReadEntry creates an
 * object and recurses through its components and children, while ids, reference requests and
 * component checks gather in the reader. They are settled in a fixed order: ResolveReferences
 * needs the whole hierarchy, and RunChecks needs resolved references and applied overrides. A
 * template instance is built by a reader of its own, so its ids stay apart, and its checks are
 * then handed to the outer reader. On an exception the roots recorded so far are destroyed.
 */
#include "engine/data/hierarchy_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/authored_template.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"

namespace Engine::detail {

// The members of an object entry or a template instance (null when absent).
struct EntryMembers {
    // Set for a template instance alone. ReadInstance dereferences it without a test, because
    // ReadEntry goes there after it has seen the "template" key. These pointers lead into the
    // parsed document, which must outlive the struct.
    const nlohmann::json* templatePath = nullptr;
    const nlohmann::json* id = nullptr;
    const nlohmann::json* name = nullptr;
    const nlohmann::json* tag = nullptr;
    const nlohmann::json* active = nullptr;
    const nlohmann::json* transform = nullptr;
    const nlohmann::json* overrides = nullptr;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
};

namespace {

using nlohmann::json;
// Keys as string views: a lookup compares them without measuring them first.
using namespace std::string_view_literals;

struct TransformMembers {
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* euler = nullptr;
    const json* scale = nullptr;
};
struct OverrideMembers {
    const json* object = nullptr;
    const json* component = nullptr;
    const json* index = nullptr;
    const json* fields = nullptr;
};

// A key an entry may have and where its value goes; a table lists them in
// the order that messages name them.
template <class Members>
struct KeySlot {
    std::string_view key;
    const json* Members::*slot;
};

constexpr KeySlot<EntryMembers> kObjectKeys[] = {{"name", &EntryMembers::name},
                                                 {"id", &EntryMembers::id},
                                                 {"tag", &EntryMembers::tag},
                                                 {"active", &EntryMembers::active},
                                                 {"transform", &EntryMembers::transform},
                                                 {"components", &EntryMembers::components},
                                                 {"children", &EntryMembers::children}};
constexpr KeySlot<EntryMembers> kInstanceKeys[] = {{"template", &EntryMembers::templatePath},
                                                   {"id", &EntryMembers::id},
                                                   {"name", &EntryMembers::name},
                                                   {"tag", &EntryMembers::tag},
                                                   {"active", &EntryMembers::active},
                                                   {"transform", &EntryMembers::transform},
                                                   {"overrides", &EntryMembers::overrides},
                                                   {"components", &EntryMembers::components},
                                                   {"children", &EntryMembers::children}};
constexpr KeySlot<TransformMembers> kTransformKeys[] = {{"position", &TransformMembers::position},
                                                        {"rotation", &TransformMembers::rotation},
                                                        {"euler", &TransformMembers::euler},
                                                        {"scale", &TransformMembers::scale}};
constexpr KeySlot<OverrideMembers> kOverrideKeys[] = {{"object", &OverrideMembers::object},
                                                      {"component", &OverrideMembers::component},
                                                      {"index", &OverrideMembers::index},
                                                      {"fields", &OverrideMembers::fields}};

// The members of an entry, found in one pass over it against the keys it
// may have, instead of a search of the entry for every key read. An unknown
// key is refused (the first in the entry's order).
template <class Members, std::size_t N>
Members FindKeys(const json& entry, const KeySlot<Members> (&allowed)[N], const char* what,
                 ReadContext& context) {
    if (!entry.is_object()) {
        context.Fail(fmt::format("expected {0} (an object), got {1}", what, DescribeJson(entry)));
    }
    Members found;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const auto at = std::find_if(std::begin(allowed), std::end(allowed),
                                     [&](const KeySlot<Members>& k) { return k.key == key; });
        if (at == std::end(allowed)) {
            std::string keys;
            for (const KeySlot<Members>& k : allowed) {
                keys += (keys.empty() ? "" : ", ") + std::string(k.key);
            }
            ReadContext::Segment segment(context, key);
            context.Fail(fmt::format("unknown key \"{0}\" of {1} (keys: {2})", key, what, keys));
        }
        // Stores the address of the value, not a copy. For {"name": "Lamp", "tag": "x"} the name
        // and tag slots are set and the others stay null, which callers read as absent.
        found.*(at->slot) = &it.value();
    }
    return found;
}

// Reads a member found by FindKeys into `fallback` when it is present.
template <class T>
T ReadMember(const json* value, std::string_view key, T fallback, ReadContext& context) {
    // Null means the key was absent. A JSON null that was written out is a present value and goes
    // to the codec.
    if (value == nullptr) {
        return fallback;
    }
    ReadContext::Segment at(context, key);
    FieldCodec<T>::Read(*value, fallback, context);
    return fallback;
}

// Templates being built, innermost last, so that a template that contains
// itself is refused instead of recursing without end.
std::vector<const AuthoredTemplate*>& TemplateStack() {
    static std::vector<const AuthoredTemplate*> stack;
    return stack;
}

}  // namespace

SceneObject& HierarchyReader::ReadObject(const json& entry, Transform* parent,
                                         ReadContext& context) {
    return ReadEntry(entry, parent, context, true);
}

SceneObject& HierarchyReader::ReadEntry(const json& entry, Transform* parent, ReadContext& context,
                                        bool top) {
    // Counts the new object plus the parents above it by walking the transforms, so objects built
    // by outer readers count too. With a null parent the depth is 1; under a parent with two
    // ancestors it is 1 + 3 = 4. With 64 objects above, it comes to 65 and is refused before
    // anything is created.
    int depth = 1;
    for (const Transform* above = parent; above != nullptr; above = above->Parent()) {
        ++depth;
    }
    if (depth > kMaxHierarchyDepth) {
        context.Fail(
            fmt::format("objects nest deeper than {0} levels (counting those of templates)",
                        kMaxHierarchyDepth));
    }
    if (entry.is_object() && entry.contains("template"sv)) {
        return ReadInstance(FindKeys(entry, kInstanceKeys, "a template instance", context), parent,
                            context, top);
    }
    const EntryMembers members = FindKeys(entry, kObjectKeys, "an object entry", context);
    SceneObject& object = _scene.CreateObject(
        ReadMember<std::string>(members.name, "name", "SceneObject", context), parent);
    // Recorded right after creation, before a later step can fail, so that DestroyBuilt reaches
    // the object. Children are left out because they hang under a recorded root.
    if (top) {
        _roots.emplace_back(&object);
    }
    AddId(members.id, object, context);
    ReadCommon(members, object, context, false);
    ReadChildrenAndComponents(members, object, context);
    if (!ReadMember<bool>(members.active, "active", true, context)) {
        object.SetActive(false);
    }
    return object;
}

// Builds the template first and then layers the entry on top: name, id, tag and transform,
// overrides, extra components and children, and the active flag last. An override's index
// therefore counts the components present before the entry adds its own.
SceneObject& HierarchyReader::ReadInstance(const EntryMembers& entry, Transform* parent,
                                           ReadContext& context, bool top) {
    const AuthoredTemplate* authored = nullptr;
    {
        ReadContext::Segment at(context, "template");
        const json& path = *entry.templatePath;
        if (!path.is_string()) {
            context.Fail("expected the path of a template, got " + DescribeJson(path));
        }
        Asset& asset = LoadReferencedAsset(path.get_ref<const std::string&>(), context);
        authored = dynamic_cast<const AuthoredTemplate*>(&asset);
        if (authored == nullptr) {
            context.Fail(fmt::format("\"{0}\" is a data asset, not a template", asset.Path()));
        }
        auto& stack = TemplateStack();
        // BuildWith keeps a template on the stack while it is being built, so a hit means a cycle.
        // If A holds B and B holds A, the stack is [A, B] when A is asked for again. Two instances
        // side by side pass, since the first is popped before the second is read.
        if (std::find(stack.begin(), stack.end(), authored) != stack.end()) {
            context.Fail(fmt::format("the template \"{0}\" contains itself", asset.Path()));
        }
    }
    // A separate reader gives the instance its own id table, so one file can use the same template
    // twice without its ids clashing. It must live until the overrides are applied, because they
    // look up objects by the template's ids.
    HierarchyReader inner(_scene);
    // When this returns, the template's own references are resolved but its checks have not run.
    // If it throws, BuildWith has already destroyed what the inner reader built.
    SceneObject& root = authored->BuildWith(inner, parent);
    if (top) {
        _roots.emplace_back(&root);
    }
    // From here on the instance belongs to this reader's hierarchy.
    if (entry.name != nullptr) {
        root.SetName(ReadMember<std::string>(entry.name, "name", root.Name(), context));
    }
    // The instance's id goes to this reader and names the root. The ids inside the template remain
    // in the inner reader, so references in the outer file cannot reach them.
    AddId(entry.id, root, context);
    ReadCommon(entry, root, context, true);
    if (const json* overrides = entry.overrides) {
        ReadContext::Segment at(context, "overrides");
        if (!overrides->is_array()) {
            context.Fail("expected an array of overrides, got " + DescribeJson(*overrides));
        }
        for (std::size_t i = 0; i < overrides->size(); ++i) {
            ReadContext::Segment item(context, i);
            ApplyOverride((*overrides)[i], inner, root, context);
        }
    }
    ReadChildrenAndComponents(entry, root, context);
    // The instance's checks run with the outer file's, after its overrides.
    _checks.insert(_checks.end(), inner._checks.begin(), inner._checks.end());
    // Set in both directions, unlike in ReadEntry: the template may have left its root inactive,
    // and "active": true turns it on again. Without the key the template's own state stays.
    if (entry.active != nullptr) {
        root.SetActive(ReadMember<bool>(entry.active, "active", true, context));
    }
    return root;
}

// Applies the tag and pose for plain entries and instances alike. partialTransform decides what a
// pose part missing from "transform" falls back to; with no "transform" at all the pose is left
// alone in both cases.
void HierarchyReader::ReadCommon(const EntryMembers& entry, SceneObject& object,
                                 ReadContext& context, bool partialTransform) {
    if (entry.tag != nullptr) {
        object.SetTag(ReadMember<std::string>(entry.tag, "tag", object.Tag(), context));
    }
    if (entry.transform == nullptr) {
        return;
    }
    ReadContext::Segment at(context, "transform");
    const TransformMembers transform =
        FindKeys(*entry.transform, kTransformKeys, "a transform", context);
    Transform& t = object.GetTransform();
    if (transform.rotation != nullptr && transform.euler != nullptr) {
        context.Fail("give either \"rotation\" or \"euler\", not both");
    }
    // A template instance changes only what it names; a plain entry starts
    // from the identity pose.
    const Vec3 position = partialTransform ? t.LocalPosition() : Vec3{};
    const Quat rotation = partialTransform ? t.LocalRotation() : Quat{};
    const Vec3 scale = partialTransform ? t.LocalScale() : Vec3::One();
    t.SetLocalPosition(ReadMember<Vec3>(transform.position, "position", position, context));
    t.SetLocalRotation(ReadMember<Quat>(transform.rotation, "rotation", rotation, context));
    // With "euler" given, the rotation set just above was merely the fallback, and this replaces
    // it. It has to come second to take effect.
    if (transform.euler != nullptr) {
        t.SetLocalEulerAngles(ReadMember<Vec3>(transform.euler, "euler", {}, context));
    }
    t.SetLocalScale(ReadMember<Vec3>(transform.scale, "scale", scale, context));
}

// Attaches the components before building the children. The segments add each key and array
// position to the path, so an error in the third child is reported under "children", then 2.
void HierarchyReader::ReadChildrenAndComponents(const EntryMembers& entry, SceneObject& object,
                                                ReadContext& context) {
    if (const json* components = entry.components) {
        ReadContext::Segment at(context, "components");
        if (!components->is_array()) {
            context.Fail("expected an array of components, got " + DescribeJson(*components));
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            ReadContext::Segment item(context, i);
            ReadComponent((*components)[i], object, context);
        }
    }
    if (const json* children = entry.children) {
        ReadContext::Segment at(context, "children");
        if (!children->is_array()) {
            context.Fail("expected an array of objects, got " + DescribeJson(*children));
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            ReadContext::Segment item(context, i);
            ReadEntry((*children)[i], &object.GetTransform(), context, false);
        }
    }
}

void HierarchyReader::ReadComponent(const json& entry, SceneObject& owner, ReadContext& context) {
    // The reserved members, found in one pass; the fields are read by the
    // registry's own pass. An object's members come in the order of their
    // keys, so the pass ends at the first key that sorts after '$'.
    const json* type = nullptr;
    const json* id = nullptr;
    const json* enabled = nullptr;
    if (entry.is_object()) {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            // Compared as unsigned, the way std::string orders its characters, so a key that
            // starts with a non-ASCII byte counts as above '$'. '$' is 36: "#a" starts with 35 and
            // is skipped, while "speed" starts with 115 and ends the pass. An empty key sorts
            // first and is skipped as 0.
            const auto first = key.empty() ? 0u : static_cast<unsigned char>(key[0]);
            if (first > '$') {
                break;
            }
            if (first != '$') {
                continue;
            }
            if (key == "$type"sv) {
                type = &it.value();
            } else if (key == "$id"sv) {
                id = &it.value();
            } else if (key == "$enabled"sv) {
                enabled = &it.value();
            }
        }
    }
    if (type == nullptr) {
        context.Fail("expected a component {\"$type\": \"Name\", ...fields}, got " +
                     DescribeJson(entry));
    }
    const TypeInfo* info = nullptr;
    {
        ReadContext::Segment at(context, "$type");
        if (!type->is_string()) {
            context.Fail("expected a type name, got " + DescribeJson(*type));
        }
        info = &TypeRegistry::Require(type->get_ref<const std::string&>(), context);
        if (info->category != TypeCategory::Component) {
            context.Fail(fmt::format("{0} is not a component type", info->name));
        }
    }
    // raw points at the concrete type, which ReadFields is given, while the same object is owned
    // through its Component base. The two pointers are not interchangeable, as their addresses may
    // differ.
    void* raw = info->create();
    std::unique_ptr<Component> owned(static_cast<Component*>(info->asObject(raw)));
    // Filled in before Attach, so whatever Attach triggers already sees the values read here; if a
    // field is bad, the unique_ptr frees the component. References to local ids are still unset,
    // because they wait for ResolveReferences.
    TypeRegistry::ReadFields(*info, raw, entry, context, {"$type", "$id", "$enabled"});
    const bool isEnabled = ReadMember<bool>(enabled, "$enabled", true, context);
    Component& component = owner.Attach(std::move(owned));
    if (info->check) {
        // The file and pointer are copied because the check runs after this context has moved on,
        // and its error must still name this entry.
        _checks.push_back({Ref<Component>(&component), info, context.File(), context.Pointer()});
    }
    if (id != nullptr) {
        ReadContext::Segment at(context, "$id");
        if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
            context.Fail("expected an id (a non-empty string), got " + DescribeJson(*id));
        }
        // Objects and components share one id table, so an id may appear once across both. For a
        // repeat, emplace leaves the first entry in place and reports false.
        if (!_ids.emplace(id->get_ref<const std::string&>(), &component).second) {
            context.Fail(
                fmt::format("the id \"{0}\" is used twice", id->get_ref<const std::string&>()));
        }
    }
    if (!isEnabled) {
        component.SetEnabled(false);
    }
}

// Changes a component that the template already built. The object is found in the inner reader by
// the template's id, or is the root when none is given. Local ids inside the new field values
// belong to the outer file, since the context has this reader as its scope.
void HierarchyReader::ApplyOverride(const json& entry, const HierarchyReader& inner,
                                    SceneObject& root, ReadContext& context) {
    const OverrideMembers members = FindKeys(entry, kOverrideKeys, "an override", context);
    SceneObject* target = &root;
    if (const json* object = members.object) {
        ReadContext::Segment at(context, "object");
        if (!object->is_string()) {
            context.Fail("expected the id of an object of the template, got " +
                         DescribeJson(*object));
        }
        Object* found = inner.FindId(object->get_ref<const std::string&>());
        target = found == nullptr ? nullptr : found->AsSceneObject();
        if (target == nullptr) {
            context.Fail(fmt::format("the template has no object with the id \"{0}\"",
                                     object->get_ref<const std::string&>()));
        }
    }
    const json* component = members.component;
    if (component == nullptr) {
        context.Fail("an override names the \"component\" whose fields it sets");
    }
    const TypeInfo* info = nullptr;
    {
        ReadContext::Segment at(context, "component");
        if (!component->is_string()) {
            context.Fail("expected a component type name, got " + DescribeJson(*component));
        }
        info = &TypeRegistry::Require(component->get_ref<const std::string&>(), context);
        if (info->category != TypeCategory::Component) {
            context.Fail(fmt::format("{0} is not a component type", info->name));
        }
    }
    const int index = ReadMember<int>(members.index, "index", 0, context);
    void* raw = nullptr;
    int seen = 0;
    for (Component* c : target->Components()) {
        // seen goes up just for components that fromObject accepts, so index counts within the
        // type. For index 1 on [Light, Door, Light], the first Light makes seen 1, Door is passed
        // over and the second Light matches. Without a match, seen ends as the number of such
        // components, which the message reports.
        if (void* typed = info->fromObject(c); typed != nullptr && seen++ == index) {
            raw = typed;
            break;
        }
    }
    if (raw == nullptr) {
        context.Fail(
            fmt::format("the object \"{0}\" of the template has {1} {2} component(s), "
                        "so there is none at index {3}",
                        target->Name(), seen, info->name, index));
    }
    if (members.fields == nullptr) {
        return;
    }
    ReadContext::Segment at(context, "fields");
    TypeRegistry::ReadFields(*info, raw, *members.fields, context);
}

void HierarchyReader::AddId(const json* id, Object& target, ReadContext& context) {
    if (id == nullptr) {
        return;
    }
    ReadContext::Segment at(context, "id");
    if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
        context.Fail("expected an id (a non-empty string), got " + DescribeJson(*id));
    }
    if (!_ids.emplace(id->get_ref<const std::string&>(), &target).second) {
        context.Fail(
            fmt::format("the id \"{0}\" is used twice", id->get_ref<const std::string&>()));
    }
}

Object* HierarchyReader::FindId(std::string_view id) const {
    auto it = _ids.find(id);
    return it == _ids.end() ? nullptr : it->second;
}

void HierarchyReader::Request(LocalReference reference) {
    _requests.push_back(std::move(reference));
}

void HierarchyReader::ResolveReferences(const ReadContext& context) {
    // Taken into a local list first, so a request added during an assign would not disturb the
    // loop. The clear gives the moved-from vector a known state.
    auto requests = std::move(_requests);
    _requests.clear();
    for (LocalReference& r : requests) {
        Object* target = FindId(r.id);
        if (target == nullptr) {
            context.FailAt(r.pointer,
                           fmt::format("no object or component has the id \"{0}\"", r.id));
        }
        if (r.accepts == nullptr) {
            // A reference to an object; a component's id stands for its object.
            if (Component* c = target->AsComponent()) {
                target = &c->Owner();
            }
        } else if (SceneObject* o = target->AsSceneObject()) {
            Object* found = nullptr;
            // The id names an object but a component is wanted. A Transform is taken directly;
            // otherwise the first component that passes accepts is used. If "gate" names an object
            // with [Light, Door], a Door reference gets that Door.
            if (r.acceptsTransform) {
                found = &o->GetTransform();
            } else {
                for (Component* c : o->Components()) {
                    if (r.accepts(*c)) {
                        found = c;
                        break;
                    }
                }
            }
            if (found == nullptr) {
                context.FailAt(r.pointer, fmt::format("the object \"{0}\" has no {1} component",
                                                      r.id, r.typeName));
            }
            target = found;
        } else if (!r.accepts(*target)) {
            context.FailAt(r.pointer, fmt::format("the component \"{0}\" is {1}, not {2}", r.id,
                                                  ReadableTypeName(typeid(*target)), r.typeName));
        }
        r.assign(target);
    }
}

void HierarchyReader::RunChecks() {
    const auto checks = std::move(_checks);
    _checks.clear();
    for (const PendingCheck& pending : checks) {
        // A component may have been destroyed since it was read; its Ref then gives null and the
        // check is skipped.
        if (Component* component = pending.component.Get()) {
            // A fresh context at the recorded place, so a failure inside a template names the
            // template's file, not the outer one.
            ReadContext context(pending.file, pending.pointer);
            pending.type->check(pending.type->fromObject(component), context);
        }
    }
}

// Works from the recorded roots, and skips one that is already gone. Clearing the list leaves a
// second call with nothing to do.
void HierarchyReader::DestroyBuilt() {
    for (const Ref<SceneObject>& root : _roots) {
        if (SceneObject* o = root.Get()) {
            DestroyImmediate(o);
        }
    }
    _roots.clear();
}

}  // namespace Engine::detail

namespace Engine {

AuthoredTemplate::AuthoredTemplate(std::string path, std::shared_ptr<const nlohmann::json> root)
    : _root(std::move(root)) {
    SetPath(std::move(path));
}

// Builds the hierarchy and resolves its references but leaves the checks to the caller, because
// for a nested instance the outer entry's overrides are still to come.
SceneObject& AuthoredTemplate::BuildWith(detail::HierarchyReader& reader, Transform* parent) const {
    auto& stack = detail::TemplateStack();
    stack.push_back(this);
    ReadContext context(Path(), &reader);
    try {
        SceneObject& root = reader.ReadObject(*_root, parent, context);
        reader.ResolveReferences(context);
        // The stack is popped on both ways out. A template left on it would make its next use as
        // an instance look like one that contains itself.
        stack.pop_back();
        return root;
    } catch (...) {
        stack.pop_back();
        reader.DestroyBuilt();
        throw;
    }
}

SceneObject& AuthoredTemplate::Build(Scene& scene, Transform* parent) const {
    detail::HierarchyReader reader(scene);
    // Stays outside the try because BuildWith destroys its own objects when it fails. No outer
    // overrides follow here, so the checks can run at once.
    SceneObject& root = BuildWith(reader, parent);
    try {
        reader.RunChecks();
    } catch (...) {
        reader.DestroyBuilt();
        throw;
    }
    return root;
}

}  // namespace Engine
