#pragma once
// FNV-1a, the 64-bit hash the caches name and check their files with: fast,
// and a changed input gets another value. Not for anything an attacker
// chooses.

#include <cstdint>
#include <string_view>

namespace Engine {

inline constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

inline std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = kFnvBasis;
    for (char c : bytes) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * kFnvPrime;
    }
    return hash;
}

}  // namespace Engine
