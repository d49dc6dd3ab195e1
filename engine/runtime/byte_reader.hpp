#pragma once
// Reads fixed-size values in order from bytes held in memory (a cache file
// read whole): each read takes the next values or fails, leaving them, when
// fewer bytes are left.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace Engine {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : _rest(bytes) {}

    template <class T>
    bool Read(T* values, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>, "values are read as their bytes");
        if (count > _rest.size() / sizeof(T)) {
            return false;
        }
        const std::size_t bytes = count * sizeof(T);
        if (bytes != 0) {
            std::memcpy(values, _rest.data(), bytes);
        }
        _rest.remove_prefix(bytes);
        return true;
    }

    bool AtEnd() const { return _rest.empty(); }

private:
    std::string_view _rest;
};

}  // namespace Engine
