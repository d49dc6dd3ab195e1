#pragma once
// Equality by identity: two values are equal only when they are the very same
// object. Lists of states pass it so that states compare by identity, never
// by a value equality of their own.

#include <cstddef>
#include <functional>
#include <memory>

namespace Quorvale::Ostrel::Common::Utility {

template <class T>
class ReferenceEqualityComparer {
public:
    static const ReferenceEqualityComparer& Default() {
        static const ReferenceEqualityComparer instance;
        return instance;
    }

    bool Equals(const T* a, const T* b) const { return a == b; }
    bool Equals(const T& a, const T& b) const { return std::addressof(a) == std::addressof(b); }
    std::size_t GetHashCode(const T* value) const { return std::hash<const T*>{}(value); }
    std::size_t GetHashCode(const T& value) const { return GetHashCode(std::addressof(value)); }

    bool operator()(const T* a, const T* b) const { return Equals(a, b); }
    bool operator()(const T& a, const T& b) const { return Equals(a, b); }
};

}  // namespace Quorvale::Ostrel::Common::Utility
