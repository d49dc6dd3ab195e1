#pragma once
// Collection helpers: circular stepping through lists, index checks and a few
// sequence shortcuts. A list is anything with size() and operator[]; a
// sequence anything with begin() and end().

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/number_extensions.hpp"
#include "framework/utility/value_text.hpp"

namespace Quorvale::Ostrel::Common::Utility {

namespace detail {
template <class Seq>
int CountOf(const Seq& source) {
    if constexpr (requires { std::size(source); }) {
        return static_cast<int>(std::size(source));
    } else {
        return static_cast<int>(std::distance(std::begin(source), std::end(source)));
    }
}
template <class List>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<List&>()))>;
}  // namespace detail

namespace Extensions {

// ModuloNonNegative(index, number of elements); raises for an empty source.
template <class Seq>
int WrapIndex(const Seq& source, int index) {
    return ModuloNonNegative(index, detail::CountOf(source));
}

template <class Seq>
bool ContainsIndex(const Seq& source, int suspiciousIndex) {
    return suspiciousIndex >= 0 && suspiciousIndex < detail::CountOf(source);
}

// Position of the first element equal to `item` by `equals`, or -1.
template <class List, class T, class Equals = std::equal_to<>>
int IndexOf(const List& source, const T& item, Equals equals = {}) {
    const int count = detail::CountOf(source);
    for (int i = 0; i < count; ++i) {
        if (equals(source[static_cast<std::size_t>(i)], item)) {
            return i;
        }
    }
    return -1;
}

// The position after `currentIndex`, wrapping to 0 after the last.
template <class List>
int GetNextIndexCircular(const List& list, int currentIndex) {
    return WrapIndex(list, currentIndex + 1);
}

// The position after the first element equal to `currentItem`; 0 when it is
// not in the list. (For lists of integers use the position form.)
template <class List, class T, class Equals = std::equal_to<>>
requires(!std::is_integral_v<T>) int GetNextIndexCircular(const List& list, const T& currentItem,
                                                          Equals equals = {}) {
    return GetNextIndexCircular(list, IndexOf(list, currentItem, equals));
}

template <class List>
decltype(auto) GetNextItemCircular(List& list, int currentIndex) {
    return list[static_cast<std::size_t>(GetNextIndexCircular(list, currentIndex))];
}

template <class List, class T, class Equals = std::equal_to<>>
requires(!std::is_integral_v<T>) decltype(auto)
    GetNextItemCircular(List& list, const T& currentItem, Equals equals = {}) {
    return list[static_cast<std::size_t>(GetNextIndexCircular(list, currentItem, equals))];
}

// The elements sorted ascending by operator<; equal elements keep their order.
template <class Seq>
std::vector<detail::ElementOf<const Seq>> Order(const Seq& source) {
    std::vector<detail::ElementOf<const Seq>> sorted(std::begin(source), std::end(source));
    std::stable_sort(sorted.begin(), sorted.end());
    return sorted;
}

// The same elements with the same multiplicities, in any order.
template <class SeqA, class SeqB>
bool HasSameElementsWith(const SeqA& first, const SeqB& second) {
    const auto a = Order(first);
    const auto b = Order(second);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The elements' text forms joined by `separator`; an absent element gives
// empty text.
template <class Seq>
std::string JoinToString(const Seq& source, std::string_view separator) {
    std::string text;
    bool first = true;
    for (const auto& element : source) {
        if (!first) {
            text += separator;
        }
        first = false;
        text += ValueText(element);
    }
    return text;
}

// Removes the last element and returns it; raises for an empty list.
template <class List>
auto PopLast(List& list) {
    if (list.empty()) {
        throw Core::OstrelCommonException(
            "Extensions: Cannot pop the last element of an empty list.");
    }
    auto last = std::move(list.back());
    list.pop_back();
    return last;
}

// Removes elements from the end until at most `keepLength` remain.
template <class List>
void TrimEnd(List& list, int keepLength) {
    const std::size_t keep = keepLength < 0 ? 0 : static_cast<std::size_t>(keepLength);
    if (list.size() > keep) {
        list.erase(std::next(list.begin(), static_cast<std::ptrdiff_t>(keep)), list.end());
    }
}

}  // namespace Extensions

namespace Utils {

// `count` copies of `item`; a negative count raises.
template <class T>
std::vector<T> Repeat(const T& item, int count) {
    if (count < 0) {
        throw Core::OstrelCommonException::FromArgumentOutOfRange("count", count);
    }
    return std::vector<T>(static_cast<std::size_t>(count), item);
}

template <class T>
T Identity(T x) {
    return x;
}

}  // namespace Utils

}  // namespace Quorvale::Ostrel::Common::Utility
