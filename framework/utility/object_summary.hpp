#pragma once
// One "{0}: {1}" line per public member of a record, as the event bus logs
// event records.
//
// A record lists its public members, properties first and then fields, each
// in declaration order, in a static `SummaryMembers()` function:
//
//   struct ToyCollectedEvent {
//       int Count() const { return _count; }
//       static auto SummaryMembers() {
//           return std::tuple{Utility::SummaryMember("Count", &ToyCollectedEvent::Count)};
//       }
//   };
//
// A member is read through a pointer to a data member, a pointer to a const
// member function without arguments, a pointer to a static variable or a
// function without arguments. A record without the list summarises to empty
// text.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "framework/utility/value_text.hpp"

namespace Quorvale::Ostrel::Common::Utility {

template <class Accessor>
struct SummaryMemberEntry {
    std::string_view name;
    Accessor accessor;
};

template <class Accessor>
constexpr SummaryMemberEntry<Accessor> SummaryMember(std::string_view name, Accessor accessor) {
    return {name, accessor};
}

template <class T>
concept HasSummaryMembers = requires {
    std::remove_cvref_t<T>::SummaryMembers();
};

namespace detail {
template <class T, class Accessor>
decltype(auto) ReadMember(const T& object, const Accessor& accessor) {
    if constexpr (std::is_member_pointer_v<Accessor>) {
        return std::invoke(accessor, object);
    } else if constexpr (std::is_pointer_v<Accessor> &&
                         !std::is_function_v<std::remove_pointer_t<Accessor>>) {
        return *accessor;
    } else {
        return accessor();
    }
}
}  // namespace detail

namespace Extensions {

template <class T>
std::string ToObjectSummaryString(const T& object) {
    std::string text;
    if constexpr (HasSummaryMembers<T>) {
        std::apply(
            [&](const auto&... members) {
                ((text += fmt::format("{0}: {1}", members.name,
                                      ValueText(detail::ReadMember(object, members.accessor))),
                  text += '\n'),
                 ...);
            },
            std::remove_cvref_t<T>::SummaryMembers());
    }
    return text;
}

}  // namespace Extensions

}  // namespace Quorvale::Ostrel::Common::Utility
