/*
 * Draws random integers and letters that avoid excluded values, in two ways. The integer draws
 * retry until a value passes, so they first prove that an allowed number exists. The letter draws
 * filter the alphabet into a pool and pick from it once, so nothing is retried.
 */
#include "framework/utility/random_extensions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace Quorvale::Ostrel::Common::Utility {

namespace {

bool Contains(std::span<const int> values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Raises unless some number that a draw in [min, max) can return is allowed.
// A draw in an empty range returns `min`.
void RequireAllowedNumber(int min, int max, std::span<const int> except) {
    // Widened before subtracting, because the span can exceed int: from -2000000000 to 2000000000
    // it is 4000000000. An empty or reversed range counts as 1.
    const std::int64_t drawable =
        max > min ? static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min) : 1;
    // More drawable numbers than exclusions: one of them must be allowed.
    if (drawable > static_cast<std::int64_t>(except.size())) {
        return;
    }
    // Duplicate exclusions can bring the code here although a number is free: [1, 4) with {1, 2,
    // 2} has 3 numbers and 3 exclusions, and the scan stops at 3.
    for (std::int64_t n = min; n < min + drawable; ++n) {
        if (!Contains(except, static_cast<int>(n))) {
            return;
        }
    }
    // clang-format off
    throw Core::OstrelCommonException(fmt::format("Utils: GetRandomIntExcept has no number to return: every number that a draw in [{0}, {1}) can return is excluded.", min, max));
    // clang-format on
}

}  // namespace

int Utils::GetRandomIntExcept(int minInclusive, int maxExclusive, int except) {
    RequireAllowedNumber(minInclusive, maxExclusive, std::span<const int>(&except, 1));
    return ConditionalGenerate<int>(
        [except](int n) { return n != except; },
        [=] { return Engine::Random::Range(minInclusive, maxExclusive); });
}

int Utils::GetRandomIntExcept(int minInclusive, int maxExclusive, std::span<const int> except) {
    RequireAllowedNumber(minInclusive, maxExclusive, except);
    return ConditionalGenerate<int>(
        [except](int n) { return !Contains(except, n); },
        [=] { return Engine::Random::Range(minInclusive, maxExclusive); });
}

char Utils::GetRandomUppercaseEnglishLetter(std::string_view except) {
    std::vector<char> pool;
    pool.reserve(EnglishAlphabetUppercase.size());
    for (char letter : EnglishAlphabetUppercase) {
        if (except.find(letter) == std::string_view::npos) {
            pool.push_back(letter);
        }
    }
    // GetRandomItem yields a reference into the local pool; the char return type copies the letter
    // before the pool is destroyed.
    return Extensions::GetRandomItem(pool);
}

std::string Utils::GetRandomUppercaseString(int length, std::string_view excludedLetters) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += GetRandomUppercaseEnglishLetter(excludedLetters);
    }
    return text;
}

}  // namespace Quorvale::Ostrel::Common::Utility
