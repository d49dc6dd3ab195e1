/*
 * Keeps one process-wide table of registered types and uses it to turn JSON into C++ objects.
 * Registrations arrive through Add during static initialization, and later lookups go by authored
 * name or by C++ type. ReadFields drives the reading: for each key it asks FindField for the field
 * and the matching base pointer, then calls that field's read function. ReadRegistered and
 * CreateImplementation lead back into ReadFields for nested values, with the same ReadContext
 * passed along to place errors. Code after context.Fail relies on that call throwing and not
 * returning.
 */
#include "engine/data/type_registry.hpp"

#include <cxxabi.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {

// The is_transparent tag, together with equal_to<>, lets byName.find take a string_view without
// building a std::string. That needs equal text to hash equally in both forms, which the standard
// guarantees for these two types.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

struct Registry {
    // Owns the entries; both maps hold plain pointers into it, so an entry must not be removed
    // while a map still names it.
    std::vector<std::unique_ptr<TypeInfo>> entries;
    // Hashed, looked up by string views: every component of every file
    // read finds its type here.
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName;
    // Holds one entry per C++ type: if a type is registered under two names, both names resolve,
    // but this map keeps the first entry.
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    // Names claimed by more than one type, with the types' C++ names.
    std::map<std::string, std::vector<std::string>, std::less<>> conflicts;
};

// Function-local, so that registrations from any static initializer find it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The cast matters because isalnum is undefined for negative values, which a plain char can hold.
bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

namespace detail {

std::string ShortTypeName(std::string_view written) {
    while (!written.empty() && std::isspace(static_cast<unsigned char>(written.front()))) {
        written.remove_prefix(1);
    }
    while (!written.empty() && std::isspace(static_cast<unsigned char>(written.back()))) {
        written.remove_suffix(1);
    }
    // Only the part before the first '<' is searched for qualifiers, so template arguments keep
    // theirs: "Game::Box<Engine::Vec3>" becomes "Box<Engine::Vec3>". With no '<', substr takes the
    // whole name.
    const auto angle = written.find('<');
    const auto colons = written.substr(0, angle).rfind("::");
    if (colons != std::string_view::npos) {
        written.remove_prefix(colons + 2);
    }
    return std::string(written);
}

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    // The demangled buffer comes from malloc, so it is copied into a string and then released with
    // free, which accepts null when demangling failed. In that case the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    // This must come before the loop below, which strips identifier characters only and would stop
    // at the closing parenthesis. The erased text is 23 characters long, including the colons.
    for (auto at = full.find("(anonymous namespace)::"); at != std::string::npos;
         at = full.find("(anonymous namespace)::")) {
        full.erase(at, 23);
    }
    // Drop every namespace or class qualifier: "Engine::Ref<Game::Claw>" -> "Ref<Claw>".
    std::string out;
    for (std::size_t i = 0; i < full.size(); ++i) {
        // On "::" the identifier just written is taken back, up to a character such as '<' or a
        // space. The extra increment skips the second colon.
        if (full.compare(i, 2, "::") == 0) {
            while (!out.empty() && IsIdentifierChar(out.back())) {
                out.pop_back();
            }
            ++i;
            continue;
        }
        out.push_back(full[i]);
    }
    return out;
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            std::string text = value.dump();
            // Long strings are cut so that a message stays readable: the first 37 characters of
            // the quoted, escaped text plus three dots make 40.
            if (text.size() > 40) {
                text = text.substr(0, 37) + "...";
            }
            return "the string " + text;
        }
        default:
            return "the number " + value.dump();
    }
}

// Reads a value whose C++ type is known in advance, so no "$type" is reserved here. `object` must
// point to exactly that type, since the field readers cast it back from void*.
void ReadRegistered(std::type_index type, void* object, const nlohmann::json& value,
                    ReadContext& context) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (info == nullptr) {
        context.Fail(fmt::format("the type {0} is not registered", ReadableTypeName(type)));
    }
    TypeRegistry::ReadFields(*info, object, value, context);
}

// Makes the object named by "$type", fills its fields and returns it seen as the interface. The
// caller takes ownership of the result; on failure nothing is left allocated. The returned pointer
// may differ in address from the one create gave.
void* CreateImplementation(std::type_index interface, void* (*fromObject)(Object*),
                           const nlohmann::json& value, ReadContext& context) {
    const std::string interfaceName = ReadableTypeName(interface);
    if (!value.is_object() || !value.contains("$type")) {
        context.Fail(fmt::format(
            "expected an object with \"$type\" naming an implementation of {0}, got {1}",
            interfaceName, DescribeJson(value)));
    }
    const nlohmann::json& typeName = value["$type"];
    const TypeInfo* info = nullptr;
    {
        // The segment lives only in this block, so errors about the name are placed at "$type"
        // while later field errors are not.
        ReadContext::Segment at(context, "$type");
        if (!typeName.is_string()) {
            context.Fail("expected a type name, got " + DescribeJson(typeName));
        }
        info = &TypeRegistry::Require(typeName.get_ref<const std::string&>(), context);
        if (info->category == TypeCategory::Component) {
            context.Fail(
                fmt::format("{0} is a component; components belong on scene objects, not in fields",
                            info->name));
        }
    }
    void* object = info->create();
    void* cast = info->CastTo(interface, object);
    // An engine object that declares no matching interface gets a second chance: it is viewed as
    // an Object and handed to the caller's own conversion.
    if (cast == nullptr && info->asObject != nullptr) {
        cast = fromObject(info->asObject(object));
    }
    if (cast == nullptr) {
        // Destroy needs the pointer that create returned, never the cast one, because it casts
        // straight back to the registered type.
        info->destroy(object);
        ReadContext::Segment at(context, "$type");
        context.Fail(fmt::format("{0} does not implement {1}", info->name, interfaceName));
    }
    // The object is still held by a raw pointer here, so a failed field read must free it before
    // the error travels on. "$type" is reserved because it was read above.
    try {
        TypeRegistry::ReadFields(*info, object, value, context, {"$type"});
    } catch (...) {
        info->destroy(object);
        throw;
    }
    return cast;
}

// Fills `count` floats from an array or an object. An array must have exactly `count` elements, in
// the order of `names`. An object may leave members out, and those keep what the caller put in
// `out`, so callers must set defaults first.
void ReadFloats(const nlohmann::json& value, float* out, const char* const* names, int count,
                ReadContext& context) {
    // The members' names, for a message only.
    const auto expected = [&] {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i == 0 ? "" : ", ");
            text += names[i];
        }
        return text;
    };
    if (value.is_array()) {
        if (value.size() != static_cast<std::size_t>(count)) {
            context.Fail(fmt::format("expected {0} numbers ({1}), got {2}", count, expected(),
                                     value.size()));
        }
        for (int i = 0; i < count; ++i) {
            const nlohmann::json& element = value[static_cast<std::size_t>(i)];
            // A number within a float's range is taken as it is; anything
            // else goes through the float reader, at the element's place,
            // for its message.
            if (element.is_number()) {
                const double number = element.get<double>();
                if (std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())) {
                    out[i] = static_cast<float>(number);
                    continue;
                }
            }
            ReadContext::Segment at(context, static_cast<std::size_t>(i));
            FieldCodec<float>::Read(element, out[i], context);
        }
        return;
    }
    if (!value.is_object()) {
        context.Fail(
            fmt::format("expected an object with {0}, got {1}", expected(), DescribeJson(value)));
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        ReadContext::Segment at(context, it.key());
        // The position of the key in `names` is also its index in `out`, so both arrays must use
        // the same order.
        const auto found =
            std::find_if(names, names + count, [&](const char* n) { return it.key() == n; });
        if (found == names + count) {
            context.Fail(
                fmt::format("unknown member \"{0}\" (expected {1})", it.key(), expected()));
        }
        FieldCodec<float>::Read(it.value(), out[found - names], context);
    }
}

}  // namespace detail

void FieldCodec<Quat>::Read(const nlohmann::json& value, Quat& out, ReadContext& context) {
    static const char* const names[] = {"x", "y", "z", "w"};
    // Starts from the identity rotation, so {"y": 1} reads as (0, 1, 0, 1) and normalizes to about
    // (0, 0.707, 0, 0.707), a quarter turn about Y.
    float v[4] = {0, 0, 0, 1};
    detail::ReadFloats(value, v, names, 4, context);
    const Quat q{v[0], v[1], v[2], v[3]};
    // Compares the squared length, so anything shorter than about 1e-6 is refused before
    // Normalized would have to divide by it.
    if (Dot(q, q) < 1e-12f) {
        context.Fail("a rotation cannot be the zero quaternion");
    }
    out = q.Normalized();
}

void FieldCodec<Color4>::Read(const nlohmann::json& value, Color4& out, ReadContext& context) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                             std::all_of(text.begin() + 1, text.end(), [](char c) {
                                 return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                             });
        if (!shapeOk) {
            context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " +
                         detail::DescribeJson(value));
        }
        // Checked above to be hexadecimal digits.
        const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        float channels[4] = {0, 0, 0, 1};
        // Seven characters give three rounds and nine give four, so "#RRGGBB" leaves alpha at 1.
        // "#FF8000" yields 1, 128 / 255 (about 0.502) and 0.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int byte = digit(text[1 + i * 2]) * 16 + digit(text[2 + i * 2]);
            channels[i] = static_cast<float>(byte) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    float v[4] = {0, 0, 0, 1};
    // A three-element array is a colour without alpha, which stays 1. Other lengths go to the
    // four-channel read, whose message then asks for four numbers.
    if (value.is_array() && value.size() == 3) {
        detail::ReadFloats(value, v, names, 3, context);
    } else {
        detail::ReadFloats(value, v, names, 4, context);
    }
    out = {v[0], v[1], v[2], v[3]};
}

// The type's own fields win over a base's field of the same name; bases are then searched depth
// first in declared order. `object` changes only when a base supplies the field, because that
// field's reader expects a pointer to the base part.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, void*& object) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    for (const auto& [baseType, cast] : bases) {
        if (const TypeInfo* base = TypeRegistry::Find(baseType)) {
            void* adjusted = cast(object);
            if (const FieldInfo* found = base->FindField(fieldName, adjusted)) {
                object = adjusted;
                return found;
            }
        }
    }
    return nullptr;
}

std::string TypeInfo::FieldList() const {
    std::string out;
    for (const FieldInfo& field : fields) {
        out += (out.empty() ? "" : ", ") + field.name;
    }
    for (const auto& base : bases) {
        // A base that was declared but never registered adds nothing here, just as FindField
        // passes over it.
        if (const TypeInfo* info = TypeRegistry::Find(base.first)) {
            const std::string more = info->FieldList();
            if (!more.empty()) {
                out += (out.empty() ? "" : ", ") + more;
            }
        }
    }
    return out;
}

// Tries the type itself, then its declared interfaces, then its bases and whatever they declare in
// turn. The pointer is converted to the base before the recursive call, since the base's casts
// start from a base pointer.
void* TypeInfo::CastTo(std::type_index interface, void* object) const {
    if (interface == type) {
        return object;
    }
    for (const auto& [implemented, cast] : interfaces) {
        if (implemented == interface) {
            return cast(object);
        }
    }
    for (const auto& [baseType, cast] : bases) {
        if (baseType == interface) {
            return cast(object);
        }
        if (const TypeInfo* base = TypeRegistry::Find(baseType)) {
            if (void* found = base->CastTo(interface, cast(object))) {
                return found;
            }
        }
    }
    return nullptr;
}

// The result is true in every case; it only gives the registration macros a value to initialize
// their static with. Repeating the same type under the same name changes nothing.
bool TypeRegistry::Add(TypeInfo info) {
    Registry& r = TheRegistry();
    if (auto it = r.byName.find(info.name); it != r.byName.end()) {
        if (it->second->type != info.type) {
            auto& list = r.conflicts[info.name];
            // The first clash also records the type that already held the name. The newcomer is
            // not stored, so it cannot be found by its C++ type through this registration either.
            if (list.empty()) {
                list.push_back(detail::ReadableTypeName(it->second->type));
            }
            list.push_back(detail::ReadableTypeName(info.type));
        }
        return true;
    }
    // Each entry has its own heap allocation, so the map pointers stay valid when the vector
    // grows.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    r.byName.emplace(owned->name, owned.get());
    r.byType.emplace(owned->type, owned.get());
    r.entries.push_back(std::move(owned));
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    // A name in conflict hides even the type that registered it first, so the outcome does not
    // depend on the order of static initializers.
    if (r.conflicts.find(name) != r.conflicts.end()) {
        return nullptr;
    }
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Require(std::string_view name, ReadContext& context) {
    Registry& r = TheRegistry();
    // Conflicts are checked before Find, which returns null for them too and would lead to the
    // misleading "unknown type" message.
    if (auto conflict = r.conflicts.find(name); conflict != r.conflicts.end()) {
        std::string types;
        for (const std::string& t : conflict->second) {
            types += (types.empty() ? "" : ", ") + t;
        }
        context.Fail(
            fmt::format("the type name \"{0}\" is registered by several types ({1})", name, types));
    }
    const TypeInfo* info = Find(name);
    if (info == nullptr) {
        context.Fail(fmt::format("unknown type \"{0}\"", name));
    }
    return *info;
}

// Entries come in registration order, which the language does not fix between source files.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& entry : TheRegistry().entries) {
        out.push_back(entry.get());
    }
    return out;
}

void TypeRegistry::ReadFields(const TypeInfo& type, void* object, const nlohmann::json& value,
                              ReadContext& context,
                              std::initializer_list<std::string_view> reserved) {
    if (!value.is_object()) {
        context.Fail(fmt::format("expected an object with the fields of {0}, got {1}", type.name,
                                 detail::DescribeJson(value)));
    }
    // Only keys present in the JSON are visited, in the order of the JSON object and not of the
    // field declarations. A failure partway leaves the earlier fields already written.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '$' &&
            std::find(reserved.begin(), reserved.end(), key) != reserved.end()) {
            continue;
        }
        ReadContext::Segment at(context, key);
        // Reset for every key, because FindField may have moved it to a base part for the previous
        // one.
        void* target = object;
        const FieldInfo* field = type.FindField(key, target);
        if (field == nullptr) {
            const std::string known = type.FieldList();
            context.Fail(fmt::format("unknown field \"{0}\" of {1} ({2})", key, type.name,
                                     known.empty() ? "it has no fields" : "fields: " + known));
        }
        field->read(*field, target, it.value(), context);
    }
}

}  // namespace Engine
