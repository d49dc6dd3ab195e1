#pragma once
// The type registry: authored type names mapped to component, data-asset and
// value types and their fields, so that scenes, templates and assets can be
// read from JSON. Register each type once, in its own .cpp file, with a
// one-screen declaration:
//
//   // gripper.cpp
//   ENGINE_REGISTER_COMPONENT(Gripper,
//                             field("upSpeed", &Gripper::upSpeed),
//                             field("target", &Gripper::target));    // Ref<SceneObject>
//
//   // audio_module.cpp (a data asset: class AudioModule : public Engine::Asset)
//   ENGINE_REGISTER_ASSET(AudioModule, field("volume", &AudioModule::volume));
//
//   // a value type used as a field, or an implementation of an interface
//   // held by a std::unique_ptr<IState> field (authored with "$type")
//   ENGINE_REGISTER_TYPE(WaitState, implements<IState>(), field("seconds", &WaitState::seconds));
//
//   // a type whose base class is registered too reads the base's fields
//   ENGINE_REGISTER_COMPONENT(FastGripper, inherits<Gripper>(), field("boost",
//   &FastGripper::boost));
//
//   ENGINE_REGISTER_ENUM(Mode, {"Idle", Mode::Idle}, {"Busy", Mode::Busy});  // enum_names.hpp
//
//   // a component or data asset whose fields must agree with the rest of the
//   // game checks them once its file is read (context.Fail refuses the file)
//   ENGINE_REGISTER_COMPONENT(Button, field("action", &Button::action), check(&CheckButton));
//
// The authored name is the type's name without namespaces ("Gripper"); the
// _NAMED forms take an explicit one. Registration runs in a static
// initializer; areas are linked whole, so the linker keeps it. Types must be
// default-constructible; a field left out of the file keeps the value the
// constructor gave it. Field kinds: see field_codec.hpp and docs/assets.md.

#include <nlohmann/json_fwd.hpp>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/data/enum_names.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/read_context.hpp"
#include "engine/data/type_info.hpp"

namespace Engine {

template <class C, class M>
struct FieldSpec {
    const char* name;
    M C::*member;
};
template <class I>
struct ImplementsSpec {};
template <class B>
struct InheritsSpec {};
template <class C>
struct CheckSpec {
    void (*check)(const C& object, ReadContext& context);
};

// The words of a registration; the macros make them visible unqualified.
namespace Fields {
template <class C, class M>
FieldSpec<C, M> field(const char* name, M C::*member) {
    return {name, member};
}
template <class I>
ImplementsSpec<I> implements() {
    return {};
}
template <class B>
InheritsSpec<B> inherits() {
    return {};
}
template <class C>
CheckSpec<C> check(void (*function)(const C& object, ReadContext& context)) {
    return {function};
}
}  // namespace Fields

class TypeRegistry {
public:
    template <class T, class... Decls>
    static bool RegisterComponent(std::string_view name, const Decls&... decls);
    template <class T, class... Decls>
    static bool RegisterAsset(std::string_view name, const Decls&... decls);
    template <class T, class... Decls>
    static bool RegisterType(std::string_view name, const Decls&... decls);

    // Adds a finished entry. A name registered twice is kept as a conflict:
    // reading it then fails with a message naming both types.
    static bool Add(TypeInfo info);

    // Null when nothing has that name (or the name is in conflict).
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The entry for a name, or a DataError at the context's place.
    static const TypeInfo& Require(std::string_view name, ReadContext& context);
    static std::vector<const TypeInfo*> All();

    // Reads a JSON object into `object` (a pointer to the registered type),
    // field by field. Keys beginning with '$' must be listed in `reserved`
    // (the caller reads them); any other unknown key is refused.
    static void ReadFields(const TypeInfo& type, void* object, const nlohmann::json& value,
                           ReadContext& context,
                           std::initializer_list<std::string_view> reserved = {});

private:
    template <class T, class... Decls>
    static bool Register(std::string_view name, TypeCategory category, const Decls&... decls);
    template <class T, class C, class M>
    static void AddSpec(TypeInfo& info, const FieldSpec<C, M>& decl);
    template <class T, class I>
    static void AddSpec(TypeInfo& info, const ImplementsSpec<I>&);
    template <class T, class B>
    static void AddSpec(TypeInfo& info, const InheritsSpec<B>&);
    template <class T, class C>
    static void AddSpec(TypeInfo& info, const CheckSpec<C>& decl);
};

namespace detail {
// "Quorvale::Game::Gripper" -> "Gripper".
std::string ShortTypeName(std::string_view written);
}  // namespace detail

template <class T, class... Decls>
bool TypeRegistry::RegisterComponent(std::string_view name, const Decls&... decls) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    return Register<T>(name, TypeCategory::Component, decls...);
}

template <class T, class... Decls>
bool TypeRegistry::RegisterAsset(std::string_view name, const Decls&... decls) {
    static_assert(std::is_base_of_v<Asset, T>, "data assets derive from Engine::Asset");
    return Register<T>(name, TypeCategory::Asset, decls...);
}

template <class T, class... Decls>
bool TypeRegistry::RegisterType(std::string_view name, const Decls&... decls) {
    return Register<T>(name, TypeCategory::Data, decls...);
}

template <class T, class... Decls>
bool TypeRegistry::Register(std::string_view name, TypeCategory category, const Decls&... decls) {
    static_assert(std::is_default_constructible_v<T>,
                  "registered types need a default constructor");
    TypeInfo info;
    info.name = std::string(name);
    info.category = category;
    info.type = typeid(T);
    info.create = []() -> void* { return new T(); };
    info.destroy = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (std::is_base_of_v<Object, T>) {
        info.asObject = [](void* p) -> Object* { return static_cast<T*>(p); };
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    (AddSpec<T>(info, decls), ...);
    return Add(std::move(info));
}

template <class T, class C, class M>
void TypeRegistry::AddSpec(TypeInfo& info, const FieldSpec<C, M>& decl) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another type");
    using Member = M C::*;
    FieldInfo field;
    field.name = decl.name;
    static_assert(std::is_trivially_copyable_v<Member> && sizeof(Member) <= sizeof(field.access),
                  "a member pointer fits the field's buffer");
    std::memcpy(field.access.data(), &decl.member, sizeof(Member));
    field.read = [](const FieldInfo& self, void* object, const nlohmann::json& value,
                    ReadContext& context) {
        Member member;
        std::memcpy(&member, self.access.data(), sizeof(Member));
        C& target = *static_cast<T*>(object);
        FieldCodec<M>::Read(value, target.*member, context);
    };
    info.fields.push_back(std::move(field));
}

template <class T, class I>
void TypeRegistry::AddSpec(TypeInfo& info, const ImplementsSpec<I>&) {
    static_assert(std::is_base_of_v<I, T>, "the type does not derive from the interface");
    info.interfaces.emplace_back(
        typeid(I), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); });
}

template <class T, class B>
void TypeRegistry::AddSpec(TypeInfo& info, const InheritsSpec<B>&) {
    static_assert(std::is_base_of_v<B, T>, "the type does not derive from that base");
    info.bases.emplace_back(typeid(B),
                            [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
}

template <class T, class C>
void TypeRegistry::AddSpec(TypeInfo& info, const CheckSpec<C>& decl) {
    static_assert(std::is_base_of_v<C, T>, "the check is for another type");
    static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                  "checks are for components and data assets");
    info.check = [check = decl.check](const void* object, ReadContext& context) {
        check(*static_cast<const T*>(object), context);
    };
}

}  // namespace Engine

#define ENGINE_DATA_REGISTER(kind, T, name, ...)                                 \
    [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineTypeRegistered_, \
                                                          __COUNTER__) = [] {    \
        using namespace ::Engine::Fields;                                        \
        return ::Engine::TypeRegistry::kind<T>(name __VA_OPT__(, ) __VA_ARGS__); \
    }()

#define ENGINE_REGISTER_COMPONENT(T, ...) \
    ENGINE_DATA_REGISTER(RegisterComponent, T, ::Engine::detail::ShortTypeName(#T), __VA_ARGS__)
#define ENGINE_REGISTER_ASSET(T, ...) \
    ENGINE_DATA_REGISTER(RegisterAsset, T, ::Engine::detail::ShortTypeName(#T), __VA_ARGS__)
#define ENGINE_REGISTER_TYPE(T, ...) \
    ENGINE_DATA_REGISTER(RegisterType, T, ::Engine::detail::ShortTypeName(#T), __VA_ARGS__)
#define ENGINE_REGISTER_COMPONENT_NAMED(T, name, ...) \
    ENGINE_DATA_REGISTER(RegisterComponent, T, name, __VA_ARGS__)
#define ENGINE_REGISTER_ASSET_NAMED(T, name, ...) \
    ENGINE_DATA_REGISTER(RegisterAsset, T, name, __VA_ARGS__)
#define ENGINE_REGISTER_TYPE_NAMED(T, name, ...) \
    ENGINE_DATA_REGISTER(RegisterType, T, name, __VA_ARGS__)
