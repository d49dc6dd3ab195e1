// The trigger contacts' index by pair key: the same answers as a map over
// growth, replaced values and clears.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/physics/detail/pair_index.hpp"

namespace {

using Engine::detail::PairIndex;

TEST(PairIndexTest, AnswersAsAMapDoesThroughGrowthReplacementAndClears) {
    PairIndex index;
    std::map<std::uint64_t, std::size_t> model;
    std::mt19937_64 random(7);
    for (int round = 0; round < 4; ++round) {
        // Keys from a small range meet often (replaced values); some share
        // their low bits, so that their home slots collide.
        for (std::size_t i = 0; i < 300; ++i) {
            const std::uint64_t key =
                1 + random() % 400 + (i % 3 == 0 ? (std::uint64_t{i} << 32) : 0);
            index.Set(key, i);
            model[key] = i;
        }
        for (std::uint64_t key = 1; key < 500; ++key) {
            const auto found = model.find(key);
            EXPECT_EQ(index.Find(key), found == model.end() ? PairIndex::npos : found->second)
                << key;
        }
        for (const auto& [key, value] : model) {
            ASSERT_EQ(index.Find(key), value) << key;
        }
        index.Clear();
        model.clear();
        for (std::uint64_t key = 1; key < 500; ++key) {
            ASSERT_EQ(index.Find(key), PairIndex::npos) << "cleared: " << key;
        }
    }
}

}  // namespace
