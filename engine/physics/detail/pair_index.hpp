#pragma once
// Engine-internal: a contact list's index by the keys of its pairs, an
// open-addressed table that allocates only when it grows, so that contacts
// beginning and ending step after step cost no allocation. Key 0 marks a
// free slot: no pair has it (PairKey of two different colliders).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine::detail {

class PairIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The value stored for `key`, or npos.
    std::size_t Find(std::uint64_t key) const {
        if (_count == 0) {
            return npos;
        }
        for (std::size_t i = Home(key);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].first == key) {
                return _slots[i].second;
            }
            if (_slots[i].first == 0) {
                return npos;
            }
        }
    }

    // Stores `value` for `key`, in place of any value stored before.
    void Set(std::uint64_t key, std::size_t value) {
        if ((_count + 1) * 2 > _slots.size()) {
            Grow();
        }
        std::size_t i = Home(key);
        while (_slots[i].first != 0 && _slots[i].first != key) {
            i = (i + 1) & (_slots.size() - 1);
        }
        _count += _slots[i].first == 0 ? 1 : 0;
        _slots[i] = {key, value};
    }

    // Forgets every key; the table keeps its size.
    void Clear() {
        if (_count > 0) {
            for (auto& slot : _slots) {
                slot.first = 0;
            }
            _count = 0;
        }
    }

    // Makes room for `count` keys, so that storing as many allocates nothing.
    void Reserve(std::size_t count) {
        while (count * 2 > _slots.size()) {
            Grow();
        }
    }

private:
    std::size_t Home(std::uint64_t key) const {
        // Fibonacci hashing: the high bits of the product are well mixed.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (_slots.size() - 1);
    }

    void Grow() {
        std::vector<std::pair<std::uint64_t, std::size_t>> old(
            std::max<std::size_t>(16, _slots.size() * 2));
        old.swap(_slots);
        _count = 0;
        for (const auto& [key, value] : old) {
            if (key != 0) {
                Set(key, value);
            }
        }
    }

    std::vector<std::pair<std::uint64_t, std::size_t>> _slots;
    std::size_t _count = 0;
};

}  // namespace Engine::detail
