#pragma once
// Writes a file of the cache folder whole: the parts one after another into
// a file beside it, renamed into place once complete, so that a reader (a
// program starting at the same time) never sees half a file. The temporary
// name carries the process id and a random tag, since the process id alone
// may be shared (every browser build's process has the same one). A cache
// that cannot be written only costs time later, so a failure leaves nothing
// behind and is not reported.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// The bytes of `count` values, for a part of a cache file.
template <class T>
std::string_view BytesOf(const T* values, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>, "values are written as their bytes");
    return {reinterpret_cast<const char*>(values), count * sizeof(T)};
}

// True when the file now holds the parts; its folders are made as needed.
bool WriteCacheFile(const std::string& path, std::initializer_list<std::string_view> parts);

}  // namespace Engine
