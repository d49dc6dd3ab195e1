#pragma once
// Member names of enumerations, so that authored data names members
// ("InOutQuad") instead of numbers. Registered once per enumeration:
//
//   ENGINE_REGISTER_ENUM(LoadSceneMode, {"Single", LoadSceneMode::Single},
//                        {"Additive", LoadSceneMode::Additive});

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

template <class E>
class EnumNames {
public:
    static bool Register(std::string_view enumName,
                         std::initializer_list<std::pair<const char*, E>> members) {
        Table& t = Get();
        const auto colons = enumName.rfind("::");
        t.name =
            std::string(colons == std::string_view::npos ? enumName : enumName.substr(colons + 2));
        for (const auto& [name, value] : members) {
            t.members.emplace_back(name, value);
        }
        return true;
    }
    static bool IsRegistered() { return !Get().members.empty(); }
    static const std::string& Name() { return Get().name; }
    // False when no member has that name.
    static bool Parse(std::string_view text, E& out) {
        for (const auto& [name, value] : Get().members) {
            if (name == text) {
                out = value;
                return true;
            }
        }
        return false;
    }
    static bool IsMember(E value) {
        for (const auto& member : Get().members) {
            if (member.second == value) {
                return true;
            }
        }
        return false;
    }
    // The member's name, or empty for a value without one.
    static std::string_view NameOf(E value) {
        for (const auto& [name, v] : Get().members) {
            if (v == value) {
                return name;
            }
        }
        return {};
    }
    // "A, B, C", for error messages.
    static std::string MemberList() {
        std::string out;
        for (const auto& member : Get().members) {
            if (!out.empty()) {
                out += ", ";
            }
            out += member.first;
        }
        return out;
    }

private:
    struct Table {
        std::string name;
        std::vector<std::pair<std::string, E>> members;
    };
    // Function-local so that registration from any static initializer finds
    // it constructed.
    static Table& Get() {
        static Table table;
        return table;
    }
};

}  // namespace Engine

#define ENGINE_DATA_CONCAT_INNER(a, b) a##b
#define ENGINE_DATA_CONCAT(a, b) ENGINE_DATA_CONCAT_INNER(a, b)

#define ENGINE_REGISTER_ENUM(E, ...)                                                            \
    [[maybe_unused]] static const bool ENGINE_DATA_CONCAT(engineEnumRegistered_, __COUNTER__) = \
        ::Engine::EnumNames<E>::Register(#E, {__VA_ARGS__})
