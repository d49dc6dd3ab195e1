#pragma once
// Random helpers on the engine's shared generator (never seeded here): random
// positions and elements, integers that avoid given values, random letters.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/random.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/collection_extensions.hpp"

namespace Quorvale::Ostrel::Common::Utility {

namespace Utils {

inline constexpr std::array<char, 26> EnglishAlphabetUppercase = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

// The first generated value that passes; there is no limit on the number of
// tries, so the caller must make sure that some value can pass.
template <class T, class Pass, class Generator>
T ConditionalGenerate(Pass passCondition, Generator generator) {
    for (;;) {
        T value = generator();
        if (passCondition(value)) {
            return value;
        }
    }
}

// A draw in [minInclusive, maxExclusive) (which returns minInclusive for an
// empty range) that is not `except`. Raises an OstrelCommonException when no
// number that the draw can return is allowed, instead of trying forever.
int GetRandomIntExcept(int minInclusive, int maxExclusive, int except);
int GetRandomIntExcept(int minInclusive, int maxExclusive, std::span<const int> except);
inline int GetRandomIntExcept(int minInclusive, int maxExclusive,
                              std::initializer_list<int> except) {
    return GetRandomIntExcept(minInclusive, maxExclusive,
                              std::span<const int>(except.begin(), except.size()));
}

// A random letter "A" to "Z" that is not in `except`; raises the out-of-range
// error of an empty collection when every letter is excluded.
char GetRandomUppercaseEnglishLetter(std::string_view except = {});
// `length` independent letters, none in `excludedLetters`; empty text for a
// length of 0 or less.
std::string GetRandomUppercaseString(int length, std::string_view excludedLetters = {});

}  // namespace Utils

namespace Extensions {

template <class List>
int GetRandomIndex(const List& list) {
    return Engine::Random::Range(0, detail::CountOf(list));
}

// Raises an out-of-range error for an empty list.
template <class List>
decltype(auto) GetRandomItem(List& list) {
    const int index = GetRandomIndex(list);
    if (!ContainsIndex(list, index)) {
        throw Core::OstrelCommonException::FromArgumentOutOfRange(
            "index", index, "Cannot pick a random element of an empty collection.");
    }
    return list[static_cast<std::size_t>(index)];
}

}  // namespace Extensions

}  // namespace Quorvale::Ostrel::Common::Utility
