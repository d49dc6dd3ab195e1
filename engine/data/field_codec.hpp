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
// This header sees only the JSON library's declarations, so that the many
// files that register types do not compile the whole library. A codec reads
// the value through the detail functions below, or is defined in a .cpp file
// that includes <nlohmann/json.hpp>.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

// The codecs below keep to the C++ side of each kind; everything that looks
// into the JSON value is in these functions (field_codec.cpp and
// type_registry.cpp). The readers raise a DataError through the context when
// the value has the wrong shape.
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

bool IsNull(const nlohmann::json& value);
bool IsString(const nlohmann::json& value);
bool ReadBool(const nlohmann::json& value, ReadContext& context);
// A whole number within [min, max]; 3.0 counts as the whole number 3.
std::int64_t ReadSignedInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                               ReadContext& context);
// A whole number within [0, max].
std::uint64_t ReadUnsignedInteger(const nlohmann::json& value, std::uint64_t max,
                                  ReadContext& context);
double ReadNumber(const nlohmann::json& value, ReadContext& context);
// A number within a float's range.
float ReadFloat(const nlohmann::json& value, ReadContext& context);
const std::string& ReadString(const nlohmann::json& value, ReadContext& context);

// An enumeration's registered members, with the members as numbers, so that
// one function reads every enumeration.
struct EnumMembers {
    const std::type_info& type;
    bool (*isRegistered)();
    bool (*parse)(std::string_view name, std::int64_t& out);
    bool (*isMember)(std::int64_t value);
    std::string (*memberList)();
};
template <class E>
const EnumMembers& MembersOf() {
    static const EnumMembers members{
        typeid(E), &EnumNames<E>::IsRegistered,
        [](std::string_view name, std::int64_t& out) {
            E member{};
            if (!EnumNames<E>::Parse(name, member)) {
                return false;
            }
            out = static_cast<std::int64_t>(member);
            return true;
        },
        [](std::int64_t value) { return EnumNames<E>::IsMember(static_cast<E>(value)); },
        &EnumNames<E>::MemberList};
    return members;
}
// The member the value names (by name, or by number when that is a member).
std::int64_t ReadEnumMember(const nlohmann::json& value, const EnumMembers& members,
                            ReadContext& context);

// The number of elements of an array, and element i.
std::size_t ReadArraySize(const nlohmann::json& value, ReadContext& context);
const nlohmann::json& ArrayElement(const nlohmann::json& value, std::size_t index);
// Calls `read` with each member of an object, the context entered at the member.
using MemberReader = void (*)(const std::string& key, const nlohmann::json& member, void* state,
                              ReadContext& context);
void ReadMembers(const nlohmann::json& value, MemberReader read, void* state, ReadContext& context);

// The asset at the path the value names, seen as `type` through `cast`
// (which gives null when the asset is of another type).
void* ReadAssetPath(const nlohmann::json& value, std::type_index type, void* (*cast)(Asset&),
                    ReadContext& context);
// The id of a reference {"$ref": "id"}, or null when the value is not one.
const std::string* ReferenceId(const nlohmann::json& value);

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
        out = detail::ReadBool(value, context);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if constexpr (std::is_unsigned_v<T>) {
            out = static_cast<T>(
                detail::ReadUnsignedInteger(value, std::numeric_limits<T>::max(), context));
        } else {
            out = static_cast<T>(detail::ReadSignedInteger(value, std::numeric_limits<T>::min(),
                                                           std::numeric_limits<T>::max(), context));
        }
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if constexpr (std::is_same_v<T, float>) {
            out = detail::ReadFloat(value, context);
        } else {
            out = static_cast<T>(detail::ReadNumber(value, context));
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, ReadContext& context) {
        out = detail::ReadString(value, context);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& value, E& out, ReadContext& context) {
        out = static_cast<E>(detail::ReadEnumMember(value, detail::MembersOf<E>(), context));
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
        const std::size_t count = detail::ReadArraySize(value, context);
        std::vector<T, A> items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            ReadContext::Segment at(context, i);
            items.emplace_back();
            FieldCodec<T>::Read(detail::ArrayElement(value, i), items.back(), context);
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
    Map items;
    const MemberReader readMember = [](const std::string& key, const nlohmann::json& member,
                                       void* state, ReadContext& at) {
        Map& map = *static_cast<Map*>(state);
        auto mapKey = ReadMapKey<typename Map::key_type>(key, at);
        FieldCodec<typename Map::mapped_type>::Read(member, map[mapKey], at);
    };
    ReadMembers(value, readMember, &items, context);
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
        if (detail::IsNull(value)) {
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
        if (detail::IsNull(value)) {
            out.Reset();
            return;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            void* (*cast)(Asset&) = [](Asset& asset) -> void* { return dynamic_cast<T*>(&asset); };
            out = Ref<T>(static_cast<T*>(detail::ReadAssetPath(value, typeid(T), cast, context)));
        } else {
            static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                          "Ref fields hold scene objects, components or assets");
            const std::string* id = detail::ReferenceId(value);
            if (id == nullptr) {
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
            reference.id = *id;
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
