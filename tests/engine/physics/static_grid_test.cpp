// The static grid under churn: boxes inserted and removed in any order, so
// that emptied cells leave the table and their buckets serve new cells. A
// box still in the grid is always found; a removed one never is.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/detail/static_grid.hpp"

using Engine::Vec3;
using Engine::detail::Aabb;
using Engine::detail::StaticGrid;

namespace {

// Gives the ids sorted and without repeats, so a box reported from several cells counts once and
// Contains can search by halves.
std::vector<int> Found(const StaticGrid& grid, const Aabb& box) {
    std::vector<int> ids;
    grid.Query(box, [&](int id) { ids.push_back(id); });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The ids must be sorted, as Found returns them; a binary search over unsorted ids could miss one.
bool Contains(const std::vector<int>& ids, int id) {
    return std::binary_search(ids.begin(), ids.end(), id);
}

TEST(StaticGridTest, FindsWhatItHoldsAndNothingItLetGoUnderChurn) {
    StaticGrid grid(4.0f);
    // The fixed seed repeats the same sequence of ids on each run. Over 6000 rounds each of the
    // 300 ids is toggled about 20 times.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(-60.0f, 60.0f);
    std::uniform_real_distribution<float> extent(0.2f, 6.0f);
    constexpr int Count = 300;
    std::vector<Aabb> boxes(Count);
    std::vector<bool> held(Count, false);
    for (int round = 0; round < 6000; ++round) {
        const int id = static_cast<int>(random() % Count);
        if (held[static_cast<std::size_t>(id)]) {
            // Removal passes the same box that was inserted. The box stays in the array
            // afterwards, so later checks query the place it left.
            grid.Remove(id, boxes[static_cast<std::size_t>(id)]);
            held[static_cast<std::size_t>(id)] = false;
        } else {
            const Vec3 at{where(random), where(random) * 0.1f, where(random)};
            const Vec3 size{extent(random), extent(random), extent(random)};
            boxes[static_cast<std::size_t>(id)] = {at, at + size};
            // Insert may refuse a box, so its result decides whether the box counts as held.
            held[static_cast<std::size_t>(id)] =
                grid.Insert(id, boxes[static_cast<std::size_t>(id)]);
        }
        // A check queries all 300 boxes, so it runs in round 0 and then once in 97 rounds.
        if (round % 97 != 0) {
            continue;
        }
        for (int other = 0; other < Count; ++other) {
            const auto& box = boxes[static_cast<std::size_t>(other)];
            ASSERT_EQ(Contains(Found(grid, box), other), held[static_cast<std::size_t>(other)])
                << "box " << other << " in round " << round;
        }
    }
    // Emptied, every box let go: nothing is found anywhere.
    for (int id = 0; id < Count; ++id) {
        if (held[static_cast<std::size_t>(id)]) {
            grid.Remove(id, boxes[static_cast<std::size_t>(id)]);
        }
    }
    for (const Aabb& box : boxes) {
        EXPECT_TRUE(Found(grid, box).empty());
    }
    EXPECT_TRUE(Found(grid, {{-70, -10, -70}, {70, 10, 70}}).empty()) << "the whole-grid walk";
}

TEST(StaticGridTest, RefusesABoxOverTooManyCells) {
    StaticGrid grid(4.0f);
    // With cells of 4 units this cube spans at least 10 cells along each axis, 1000 in all. A
    // refusal must leave nothing behind and must not stop a later small box from going in.
    EXPECT_FALSE(grid.Insert(1, {{0, 0, 0}, {40, 40, 40}}));
    EXPECT_TRUE(Found(grid, {{0, 0, 0}, {40, 40, 40}}).empty());
    EXPECT_TRUE(grid.Insert(2, {{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(Found(grid, {{0, 0, 0}, {1, 1, 1}}), std::vector<int>{2});
}

}  // namespace
