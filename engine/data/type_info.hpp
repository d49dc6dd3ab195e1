#pragma once
// What the type registry knows of one registered type: its authored name,
// its category, how to make one and how to read each of its fields. Built by
// the registration macros of type_registry.hpp; read by the loaders.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/data/read_context.hpp"

namespace Engine {

class Object;
class Component;
class Asset;

// Reads an authored JSON value into a C++ value of type T. Specialized in
// field_codec.hpp for every field kind; authors may specialize it for their
// own value types.
template <class T, class Enable = void>
struct FieldCodec;

enum class TypeCategory {
    Component,  // attached to scene objects in scenes and templates
    Asset,      // a data asset file ("$type" at its top)
    Data,       // a value type: nested fields, or an implementation held by an interface field
};

struct FieldInfo {
    std::string name;
    // Reads `value` into the field of `object` (a pointer to the registered type).
    void (*read)(const FieldInfo& field, void* object, const nlohmann::json& value,
                 ReadContext& context) = nullptr;
    // The member pointer that `read` knows how to use, kept by value: one
    // buffer for every member type, instead of a shared copy of each kind.
    alignas(std::max_align_t) std::array<unsigned char, 2 * sizeof(void*)> access{};
};

struct TypeInfo {
    std::string name;
    TypeCategory category = TypeCategory::Data;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;

    // A new default value, as a pointer to the registered type; `destroy`
    // frees it. Components and assets come out as their base too.
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
    // The same object seen as an engine Object (components and assets), or null.
    Object* (*asObject)(void*) = nullptr;
    // The engine object as a pointer to the registered type, or null when it
    // is not one (components and assets only).
    void* (*fromObject)(Object*) = nullptr;
    // Interfaces declared with implements<I>(): the pointer seen as an I*.
    std::vector<std::pair<std::type_index, void* (*)(void*)>> interfaces;
    // Registered bases declared with inherits<B>(): their fields are read too.
    std::vector<std::pair<std::type_index, void* (*)(void*)>> bases;
    // Components and data assets, declared with check(&Function): looks at a
    // component once its file is read, its references set and the template
    // overrides applied, or at a data asset once its fields are read; refuses
    // the file through the context (placed at the component's entry, or at
    // the top of the asset's file). Null when the type has no check.
    std::function<void(const void* object, ReadContext& context)> check;

    // The field of this type or of a registered base, and the object
    // adjusted to the class that declares it; null when there is none.
    const FieldInfo* FindField(std::string_view fieldName, void*& object) const;
    // "a, b, c": the field names, for error messages.
    std::string FieldList() const;
    // The object as an I* through a declared interface or base, or null.
    void* CastTo(std::type_index interface, void* object) const;
};

}  // namespace Engine
