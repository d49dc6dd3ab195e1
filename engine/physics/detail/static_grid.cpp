/*
 * Keeps ids in the buckets of the grid cells their boxes touch, so that a query reads only nearby
 * cells. A box becomes a range of cell coordinates, each cell a 64-bit key, and the key leads
 * through a linearly probed table to a bucket index. Insert and Remove must derive the same cells,
 * so both go through CellsOf. A cell is in the table only while its bucket holds ids; emptied
 * buckets wait on a free list.
 */
#include "engine/physics/detail/static_grid.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
constexpr int kLimit = (1 << 20) - 1;
// Cells and ids per cell the grid has room for from the start, so that
// statics placed in play (kinematic colliders and toys coming to rest)
// allocate nothing until a world holds more.
constexpr std::size_t kCellRoom = 256;
constexpr std::size_t kBucketRoom = 8;

// Rounds down rather than toward zero: with cells of 4, -0.5 falls in cell -1, not 0. Clamping
// before the cast keeps the conversion to int defined for huge values, which then share the
// outermost cells.
int CellCoord(float v, float inv) {
    const float c = std::floor(v * inv);
    if (!(c > -kLimit)) {  // also catches NaN
        return -kLimit;
    }
    return c < kLimit ? static_cast<int>(c) : kLimit;
}

// Masking replaces a modulo, so the table size must stay a power of two: it starts at 512 and only
// doubles.
std::size_t Hash(std::uint64_t key, std::size_t mask) {
    key ^= key >> 31;
    key *= 0x9E3779B97F4A7C15ull;
    key ^= key >> 29;
    return static_cast<std::size_t>(key) & mask;
}
}  // namespace

StaticGrid::StaticGrid(float cellSize)
    : _cellSize(cellSize > 0.0f ? cellSize : 4.0f), _invCellSize(1.0f / _cellSize) {
    _keys.assign(2 * kCellRoom, kEmpty);
    _bucketOf.assign(2 * kCellRoom, -1);
    MakeSpareBuckets();
}

void StaticGrid::MakeSpareBuckets() {
    // Spare buckets with room, handed out lowest first, as new ones are.
    _buckets.resize(kCellRoom);
    for (auto& bucket : _buckets) {
        bucket.reserve(kBucketRoom);
    }
    _freeBuckets.reserve(kCellRoom);
    for (std::size_t b = kCellRoom; b-- > 0;) {
        _freeBuckets.push_back(static_cast<int>(b));
    }
}

StaticGrid::Range StaticGrid::CellsOf(const Aabb& b) const {
    return {CellCoord(b.min.x, _invCellSize), CellCoord(b.min.y, _invCellSize),
            CellCoord(b.min.z, _invCellSize), CellCoord(b.max.x, _invCellSize),
            CellCoord(b.max.y, _invCellSize), CellCoord(b.max.z, _invCellSize)};
}

std::uint64_t StaticGrid::Key(int x, int y, int z) {
    // The offset makes the clamped range 1 to 2^21 - 1, so each part fits 21 bits (cell -1 gives
    // 1048575, cell 0 gives 1048576). Three parts fill 63 bits; the top bit stays clear and no key
    // can equal kEmpty.
    auto part = [](int v) { return static_cast<std::uint64_t>(v + kLimit + 1) & 0x1FFFFF; };
    return (part(x) << 42) | (part(y) << 21) | part(z);
}

int StaticGrid::Find(std::uint64_t key) const {
    const std::size_t mask = _keys.size() - 1;
    // Ends even for an absent key, since the table is at most half full and a free slot always
    // turns up.
    for (std::size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        if (_keys[i] == key) {
            return _bucketOf[i];
        }
        if (_keys[i] == kEmpty) {
            return -1;
        }
    }
}

int StaticGrid::FindOrAdd(std::uint64_t key) {
    // With 512 slots, the call made when 256 cells are in use doubles the table, even if its key
    // turns out to be present.
    if ((_used + 1) * 2 > _keys.size()) {
        Grow();
    }
    const std::size_t mask = _keys.size() - 1;
    for (std::size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        if (_keys[i] == key) {
            return _bucketOf[i];
        }
        if (_keys[i] == kEmpty) {
            _keys[i] = key;
            if (!_freeBuckets.empty()) {
                _bucketOf[i] = _freeBuckets.back();
                _freeBuckets.pop_back();
            } else {
                _bucketOf[i] = static_cast<int>(_buckets.size());
                _buckets.emplace_back();
            }
            ++_used;
            return _bucketOf[i];
        }
    }
}

void StaticGrid::Grow() {
    std::vector<std::uint64_t> keys(_keys.size() * 2, kEmpty);
    std::vector<int> buckets(keys.size(), -1);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t k = 0; k < _keys.size(); ++k) {
        if (_keys[k] == kEmpty) {
            continue;
        }
        // The wider mask can change a key's place, so each is probed afresh. Bucket indices travel
        // along and the buckets themselves stay put.
        std::size_t i = Hash(_keys[k], mask);
        while (keys[i] != kEmpty) {
            i = (i + 1) & mask;
        }
        keys[i] = _keys[k];
        buckets[i] = _bucketOf[k];
    }
    _keys = std::move(keys);
    _bucketOf = std::move(buckets);
}

bool StaticGrid::Insert(int id, const Aabb& bounds) {
    const Range r = CellsOf(bounds);
    // With cells of 4, a cube from 0 to 15 covers 4 x 4 x 4 = 64 cells and fits; one reaching 16
    // touches a fifth cell per axis, 125 in all, and is refused before anything is written.
    if (r.Count() > MaxCells) {
        return false;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int z = r.z0; z <= r.z1; ++z) {
                _buckets[static_cast<std::size_t>(FindOrAdd(Key(x, y, z)))].push_back(id);
            }
        }
    }
    return true;
}

void StaticGrid::Remove(int id, const Aabb& bounds) {
    const Range r = CellsOf(bounds);
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int z = r.z0; z <= r.z1; ++z) {
                // Looked up anew for each cell, because EraseSlot may shift other keys to
                // different slots.
                const int slot = SlotOf(Key(x, y, z));
                if (slot < 0) {
                    continue;
                }
                // Read before EraseSlot, which overwrites this slot's entry.
                const int b = _bucketOf[static_cast<std::size_t>(slot)];
                auto& bucket = _buckets[static_cast<std::size_t>(b)];
                const auto it = std::find(bucket.begin(), bucket.end(), id);
                if (it != bucket.end()) {
                    *it = bucket.back();
                    bucket.pop_back();
                }
                if (bucket.empty()) {
                    EraseSlot(slot);
                    // Only empty buckets go on the free list; Query relies on it when it walks all
                    // buckets for a huge box.
                    _freeBuckets.push_back(b);
                }
            }
        }
    }
}

int StaticGrid::SlotOf(std::uint64_t key) const {
    const std::size_t mask = _keys.size() - 1;
    for (std::size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        if (_keys[i] == key) {
            return static_cast<int>(i);
        }
        if (_keys[i] == kEmpty) {
            return -1;
        }
    }
}

void StaticGrid::EraseSlot(int erased) {
    // Linear probing: the keys after the hole that could not sit in their
    // own place before it move back into it, so that every key stays
    // reachable from its place without gaps.
    const std::size_t mask = _keys.size() - 1;
    std::size_t hole = static_cast<std::size_t>(erased);
    for (std::size_t j = (hole + 1) & mask; _keys[j] != kEmpty; j = (j + 1) & mask) {
        const std::size_t home = Hash(_keys[j], mask);
        // The key at j may stay unless its place lies cyclically in (hole, j].
        const bool staysReachable =
            hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        // With the hole at 510 and j wrapped round to 1, a key whose place is 511 stays, while one
        // whose place is 509 moves into the hole, as a search for it would stop there.
        if (!staysReachable) {
            _keys[hole] = _keys[j];
            _bucketOf[hole] = _bucketOf[j];
            hole = j;
        }
    }
    // The last hole, not necessarily the slot passed in, is the one that ends up free.
    _keys[hole] = kEmpty;
    _bucketOf[hole] = -1;
    --_used;
}

void StaticGrid::Clear() {
    std::fill(_keys.begin(), _keys.end(), kEmpty);
    std::fill(_bucketOf.begin(), _bucketOf.end(), -1);
    _buckets.clear();
    _freeBuckets.clear();
    // Needs both lists emptied first, or old ids would survive in the spare buckets. The table
    // keeps the size it has grown to.
    MakeSpareBuckets();
    _used = 0;
}

}  // namespace Engine::detail
