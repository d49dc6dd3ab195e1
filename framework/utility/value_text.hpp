#pragma once
// The text form of a value in the framework's messages and object summaries:
// integers in plain decimal, reals in their shortest form that reads back to
// the same value (2.5, -3, 0), booleans "True" and "False", text unchanged, an
// absent value as empty text, an engine object as its name and type
// ("Gripper (SceneObject)"), and an enumeration as its member name.
//
// An enumeration prints the member name registered for authored data
// (ENGINE_REGISTER_ENUM), or else the name given by an `EnumMemberName(E)`
// overload in its namespace (found by argument-dependent lookup); a value
// without a name prints as its number.

#include <fmt/format.h>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/enum_names.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::Utility {

template <class T>
std::string ValueText(const T& value);

namespace detail {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumMemberName(e) } -> std::convertible_to<std::string_view>;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Engine::Ref<T>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

inline std::string ObjectText(const Engine::Object* object) {
    if (!Engine::IsAlive(object)) {
        return {};
    }
    return object->Name() + " (" + Extensions::GetFormattedName(typeid(*object)) + ")";
}

}  // namespace detail

template <class T>
std::string ValueText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        if constexpr (std::is_pointer_v<V>) {
            if (value == nullptr) {
                return {};
            }
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<V>) {
        if (Engine::EnumNames<V>::IsRegistered()) {
            const std::string_view name = Engine::EnumNames<V>::NameOf(value);
            if (!name.empty()) {
                return std::string(name);
            }
        }
        if constexpr (detail::NamedEnum<V>) {
            // Copied at once: EnumMemberName may return a temporary string.
            std::string name(EnumMemberName(value));
            if (!name.empty()) {
                return name;
            }
        }
        return fmt::format("{}", static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        return fmt::format("{}", value);
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return {};
    } else if constexpr (detail::IsRef<V>::value) {
        return value ? ValueText(*value.Get()) : std::string();
    } else if constexpr (detail::IsOptional<V>::value) {
        return value ? ValueText(*value) : std::string();
    } else if constexpr (std::is_pointer_v<V>) {
        if constexpr (std::is_base_of_v<Engine::Object,
                                        std::remove_cv_t<std::remove_pointer_t<V>>>) {
            return detail::ObjectText(value);
        } else {
            return value == nullptr ? std::string() : ValueText(*value);
        }
    } else if constexpr (std::is_base_of_v<Engine::Object, V>) {
        return detail::ObjectText(&value);
    } else if constexpr (fmt::is_formattable<V>::value) {
        return fmt::format("{}", value);
    } else {
        // Values without a text form show their type, as a record would.
        return Utils::GetFormattedName<V>();
    }
}

}  // namespace Quorvale::Ostrel::Common::Utility
