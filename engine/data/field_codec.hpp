#pragma once
// How each field kind is authored in JSON, one FieldCodec per C++ type:
//   int and other integers  a whole number (3); out-of-range or fractional values are refused
//   float, double           any number (0.5, 2); beyond a float's range (about 3.4e38) refused
//   bool                    true or false
//   std::string             a string
//   enumerations            the member's name ("InOutQuad"), registered by ENGINE_REGISTER_ENUM
//   Vec2, Vec3              {"x": 1, "y": 2, "z": 3} or [1, 2, 3]; members left out are 0
//   Quat                    {"x": 0, "y": 0, "z": 0, "w": 1} or [x, y, z, w]; normalised on read
//   Color4                  {"r": 1, "g": 0.5, "b": 0, "a": 1}, [r, g, b, a], "#RRGGBB(AA)"
//   std::vector<T>          an array of T
//   std::map<std::string, T>  an object of T; std::map<Enum, T> keys are member names
//   Ref<SceneObject>, Ref<C>  {"$ref": "localId"} inside a scene or template, or null
//   Ref<A> (A an Asset)     the asset's path under the assets folder, or null
//   std::unique_ptr<I>      an interface field: {"$type": "Implementation", ...fields}, or null
//   a registered value type an object of its fields
// Authors can add their own kinds by specializing FieldCodec<T> with
//   static void Read(const nlohmann::json& value, T& out, ReadContext& context);

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/data/enum_names.hpp"
#include "engine/data/read_context.hpp"
#include "engine/data/reference_scope.hpp"
#include "engine/data/type_info.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

namespace detail {
// The C++ type's name without namespaces, for messages.
std::string ReadableTypeName(std::type_index type);
// "a string", "a number", ...: what the author wrote.
std::string DescribeJson(const nlohmann::json& value);
// Reads the fields of a registered value type.
void ReadRegistered(std::type_index type, void* object, const nlohmann::json& value,
                    ReadContext& context);
// A new registered object named by the value's "$type", seen as the
// interface (a pointer to be owned by the caller through the interface).
// `fromObject` casts an engine object to the interface (null when it is not one).
void* CreateImplementation(std::type_index interface, void* (*fromObject)(Object*),
                           const nlohmann::json& value, ReadContext& context);
// The asset or template at a path under the assets folder, loaded on first use.
Asset& LoadReferencedAsset(const std::string& path, ReadContext& context);
// Reads an array of N numbers or an object with the given member names into
// `out`; members left out keep their value.
void ReadFloats(const nlohmann::json& value, float* out, const char* const* names, int count,
                ReadContext& context);

template <class T>
bool IsA(const Object& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}
}  // namespace detail

// Registered value types: an object of their fields.
template <class T, class Enable>
struct FieldCodec {
    static_assert(std::is_class_v<T>, "this field type has no FieldCodec");
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        detail::ReadRegistered(typeid(T), &out, value, context);
    }
};

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& value, bool& out, ReadContext& context) {
        if (!value.is_boolean()) {
            context.Fail("expected true or false, got " + detail::DescribeJson(value));
        }
        out = value.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()) {
                const auto v = value.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    context.Fail("the number " + value.dump() + " is out of range");
                }
                out = static_cast<T>(v);
                return;
            }
            const auto v = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) {
                    context.Fail("expected a number of at least 0, got " + value.dump());
                }
                if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) {
                    context.Fail("the number " + value.dump() + " is out of range");
                }
            } else {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                    context.Fail("the number " + value.dump() + " is out of range");
                }
            }
            out = static_cast<T>(v);
            return;
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            if (std::floor(d) == d && std::isfinite(d)) {
                // 3.0 is a whole number; pass it through the integer checks.
                if (d >= -9.2e18 && d <= 9.2e18) {
                    Read(nlohmann::json(static_cast<std::int64_t>(d)), out, context);
                    return;
                }
            }
            context.Fail("expected a whole number, got " + value.dump());
        }
        context.Fail("expected a whole number, got " + detail::DescribeJson(value));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if (!value.is_number()) {
            context.Fail("expected a number, got " + detail::DescribeJson(value));
        }
        const double number = value.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // A float field would read a larger number as infinity, which
            // breaks every computation that uses it.
            if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
                context.Fail("the number " + value.dump() +
                             " is too large for this field (at most about 3.4e38)");
            }
        }
        out = static_cast<T>(number);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, ReadContext& context) {
        if (!value.is_string()) {
            context.Fail("expected a string, got " + detail::DescribeJson(value));
        }
        out = value.get_ref<const std::string&>();
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& value, E& out, ReadContext& context) {
        const std::string typeName = detail::ReadableTypeName(typeid(E));
        if (!EnumNames<E>::IsRegistered()) {
            context.Fail("the enumeration " + typeName + " has no registered member names");
        }
        if (value.is_string()) {
            if (!EnumNames<E>::Parse(value.get_ref<const std::string&>(), out)) {
                context.Fail("\"" + value.get<std::string>() + "\" is not a member of " + typeName +
                             " (members: " + EnumNames<E>::MemberList() + ")");
            }
            return;
        }
        if (value.is_number_integer()) {
            // Data written by number still reads, as long as it names a member.
            const E candidate = static_cast<E>(value.get<std::int64_t>());
            if (EnumNames<E>::IsMember(candidate)) {
                out = candidate;
                return;
            }
        }
        context.Fail("expected a member name of " + typeName + " (" + EnumNames<E>::MemberList() +
                     "), got " + detail::DescribeJson(value));
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& value, Vec2& out, ReadContext& context) {
        static const char* const names[] = {"x", "y"};
        float v[2] = {0, 0};
        detail::ReadFloats(value, v, names, 2, context);
        out = {v[0], v[1]};
    }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& value, Vec3& out, ReadContext& context) {
        static const char* const names[] = {"x", "y", "z"};
        float v[3] = {0, 0, 0};
        detail::ReadFloats(value, v, names, 3, context);
        out = {v[0], v[1], v[2]};
    }
};

template <>
struct FieldCodec<Quat> {
    static void Read(const nlohmann::json& value, Quat& out, ReadContext& context);
};

template <>
struct FieldCodec<Color4> {
    static void Read(const nlohmann::json& value, Color4& out, ReadContext& context);
};

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    static void Read(const nlohmann::json& value, std::vector<T, A>& out, ReadContext& context) {
        if (!value.is_array()) {
            context.Fail("expected an array, got " + detail::DescribeJson(value));
        }
        std::vector<T, A> items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadContext::Segment at(context, i);
            items.emplace_back();
            FieldCodec<T>::Read(value[i], items.back(), context);
        }
        out = std::move(items);
    }
};

namespace detail {
template <class K>
K ReadMapKey(const std::string& key, ReadContext& context) {
    if constexpr (std::is_same_v<K, std::string>) {
        (void)context;
        return key;
    } else {
        static_assert(std::is_enum_v<K>, "map keys are strings or enumerations");
        K out{};
        if (!EnumNames<K>::Parse(key, out)) {
            context.Fail("\"" + key + "\" is not a member of " + ReadableTypeName(typeid(K)) +
                         " (members: " + EnumNames<K>::MemberList() + ")");
        }
        return out;
    }
}

template <class Map>
void ReadMap(const nlohmann::json& value, Map& out, ReadContext& context) {
    if (!value.is_object()) {
        context.Fail("expected an object, got " + DescribeJson(value));
    }
    Map items;
    for (auto it = value.begin(); it != value.end(); ++it) {
        ReadContext::Segment at(context, it.key());
        auto key = ReadMapKey<typename Map::key_type>(it.key(), context);
        FieldCodec<typename Map::mapped_type>::Read(it.value(), items[key], context);
    }
    out = std::move(items);
}
}  // namespace detail

template <class K, class T, class C, class A>
struct FieldCodec<std::map<K, T, C, A>> {
    static void Read(const nlohmann::json& value, std::map<K, T, C, A>& out, ReadContext& context) {
        detail::ReadMap(value, out, context);
    }
};

template <class T, class H, class E, class A>
struct FieldCodec<std::unordered_map<std::string, T, H, E, A>> {
    static void Read(const nlohmann::json& value, std::unordered_map<std::string, T, H, E, A>& out,
                     ReadContext& context) {
        detail::ReadMap(value, out, context);
    }
};

// Interface fields: any registered type that implements I, named by "$type".
template <class I, class D>
struct FieldCodec<std::unique_ptr<I, D>> {
    static_assert(std::has_virtual_destructor_v<I>, "interface fields need a virtual destructor");
    static void Read(const nlohmann::json& value, std::unique_ptr<I, D>& out,
                     ReadContext& context) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        void* (*fromObject)(Object*) = [](Object* o) -> void* { return dynamic_cast<I*>(o); };
        out.reset(
            static_cast<I*>(detail::CreateImplementation(typeid(I), fromObject, value, context)));
    }
};

template <class I>
struct FieldCodec<std::shared_ptr<I>> {
    static_assert(std::has_virtual_destructor_v<I>, "interface fields need a virtual destructor");
    static void Read(const nlohmann::json& value, std::shared_ptr<I>& out, ReadContext& context) {
        std::unique_ptr<I> owned;
        FieldCodec<std::unique_ptr<I>>::Read(value, owned, context);
        out = std::move(owned);
    }
};

// References to scene objects, components and assets.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& value, Ref<T>& out, ReadContext& context) {
        if (value.is_null()) {
            out.Reset();
            return;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!value.is_string()) {
                context.Fail("expected the path of " + detail::ReadableTypeName(typeid(T)) +
                             " asset or null, got " + detail::DescribeJson(value));
            }
            Asset& asset = detail::LoadReferencedAsset(value.get<std::string>(), context);
            T* typed = dynamic_cast<T*>(&asset);
            if (typed == nullptr) {
                context.Fail("\"" + value.get<std::string>() + "\" is " +
                             detail::ReadableTypeName(typeid(asset)) + ", not " +
                             detail::ReadableTypeName(typeid(T)));
            }
            out = Ref<T>(typed);
        } else {
            static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                          "Ref fields hold scene objects, components or assets");
            if (!value.is_object() || value.size() != 1 || !value.contains("$ref") ||
                !value["$ref"].is_string()) {
                context.Fail("expected a reference {\"$ref\": \"id\"} or null, got " +
                             detail::DescribeJson(value));
            }
            ReferenceScope* scope = context.Scope();
            if (scope == nullptr) {
                context.Fail(
                    "references to scene objects and components are only possible in scenes "
                    "and templates");
            }
            LocalReference reference;
            reference.id = value["$ref"].get<std::string>();
            {
                ReadContext::Segment at(context, "$ref");
                reference.pointer = context.Pointer();
            }
            if constexpr (!std::is_same_v<T, SceneObject>) {
                reference.accepts = &detail::IsA<T>;
                reference.acceptsTransform = std::is_convertible_v<Transform*, T*>;
                reference.typeName = detail::ReadableTypeName(typeid(T));
            }
            Ref<T>* field = &out;
            reference.assign = [field](Object* target) {
                *field = Ref<T>(dynamic_cast<T*>(target));
            };
            scope->Request(std::move(reference));
        }
    }
};

}  // namespace Engine
