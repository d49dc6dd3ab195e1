#pragma once
// Engine-internal broadphase for static colliders: a sparse uniform grid in
// an open-addressing hash table. Colliders that would cover too many cells
// are refused; the caller keeps them in a short list tested separately.

#include <cstdint>
#include <vector>

#include "engine/physics/detail/world_shape.hpp"

namespace Engine::detail {

class StaticGrid {
public:
    explicit StaticGrid(float cellSize = 4.0f);

    float CellSize() const { return _cellSize; }
    // False when the box covers more than MaxCells cells (nothing inserted).
    bool Insert(int id, const Aabb& bounds);
    // `bounds` must be the box given to Insert.
    void Remove(int id, const Aabb& bounds);
    void Clear();

    // Calls f(id) for every id in the cells the box touches; an id that
    // spans several of them may come more than once.
    template <class F>
    void Query(const Aabb& bounds, F&& f) const;

    static constexpr int MaxCells = 64;

private:
    struct Range {
        int x0, y0, z0, x1, y1, z1;
        long Count() const {
            return static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
        }
    };
    Range CellsOf(const Aabb& b) const;
    static std::uint64_t Key(int x, int y, int z);
    // Index of the cell's bucket, or -1.
    int Find(std::uint64_t key) const;
    int FindOrAdd(std::uint64_t key);
    void Grow();
    void MakeSpareBuckets();
    // The table slot holding the key, or -1.
    int SlotOf(std::uint64_t key) const;
    // Takes an emptied cell out of the table.
    void EraseSlot(int slot);

    float _cellSize;
    float _invCellSize;
    std::vector<std::uint64_t> _keys;  // kEmpty where free
    std::vector<int> _bucketOf;
    std::vector<std::vector<int>> _buckets;
    // Buckets of cells that emptied, kept with their buffers for the next
    // new cell: statics that come and go (a level's resting toys) reuse them
    // rather than allocate.
    std::vector<int> _freeBuckets;
    std::size_t _used = 0;
};

template <class F>
void StaticGrid::Query(const Aabb& bounds, F&& f) const {
    if (_used == 0) {
        return;
    }
    const Range r = CellsOf(bounds);
    if (r.Count() > 4 * MaxCells) {
        // A huge query box: walk the buckets instead of the cells.
        for (const auto& bucket : _buckets) {
            for (int id : bucket) {
                f(id);
            }
        }
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int z = r.z0; z <= r.z1; ++z) {
                const int b = Find(Key(x, y, z));
                if (b >= 0) {
                    for (int id : _buckets[static_cast<std::size_t>(b)]) {
                        f(id);
                    }
                }
            }
        }
    }
}

}  // namespace Engine::detail
