// The render registry's lists keep the drawing order of what stays, whatever
// order components leave in.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_registry.hpp"

namespace {

using Engine::Render::RenderRegistry;

TEST(RenderRegistryTest, TakingOutKeepsTheOrderOfTheOthers) {
    struct Case {
        const char* name;
        std::vector<int> takenOut;  // indices into the items, in order
    };
    const Case cases[] = {
        {"in the order they came", {2, 3, 4, 5, 6}},
        {"last first", {6, 5, 4, 3, 2}},
        {"scattered, one twice", {4, 0, 6, 4, 2}},
    };
    for (const Case& c : cases) {
        int items[8] = {};
        std::vector<int*> list;
        for (int& item : items) {
            list.push_back(&item);
        }
        std::vector<int*> expected = list;
        int notListed = 0;
        RenderRegistry::Remove(list, &notListed);
        for (const int i : c.takenOut) {
            RenderRegistry::Remove(list, &items[i]);
            std::erase(expected, &items[i]);
            ASSERT_EQ(list, expected) << c.name << ", after taking out " << i;
        }
    }
}

}  // namespace
