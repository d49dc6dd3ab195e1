// The render registry's lists keep the drawing order of what stays, whatever
// order components leave in, and whenever they are read.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_registry.hpp"

namespace {

using Engine::Render::DrawList;

TEST(RenderRegistryTest, TakingOutKeepsTheOrderOfTheOthers) {
    struct Case {
        const char* name;
        std::vector<int> takenOut;  // indices into the items, in order
        bool readBetween;           // the list read after each one
    };
    const Case cases[] = {
        {"in the order they came", {2, 3, 4, 5, 6}, true},
        {"in the order they came, unread", {2, 3, 4, 5, 6}, false},
        {"last first", {6, 5, 4, 3, 2}, true},
        {"scattered, one twice", {4, 0, 6, 4, 2}, true},
        {"scattered, one twice, unread", {4, 0, 6, 4, 2}, false},
        {"every one", {0, 1, 2, 3, 4, 5, 6, 7}, false},
    };
    for (const Case& c : cases) {
        int items[8] = {};
        DrawList<int> list;
        std::vector<int*> expected;
        for (int& item : items) {
            list.Add(&item);
            expected.push_back(&item);
        }
        int notListed = 0;
        list.Remove(&notListed);
        for (const int i : c.takenOut) {
            list.Remove(&items[i]);
            std::erase(expected, &items[i]);
            if (c.readBetween) {
                ASSERT_EQ(list.Items(), expected) << c.name << ", after taking out " << i;
            }
        }
        EXPECT_EQ(list.Items(), expected) << c.name;
        // What comes later goes after what stayed.
        int later = 0;
        list.Add(&later);
        expected.push_back(&later);
        EXPECT_EQ(list.Items(), expected) << c.name;
    }
}

TEST(RenderRegistryTest, LevelsComingAndGoingUnreadLeaveWhatStays) {
    // Headless runs never draw: levels come and go and their meshes with
    // them, the holes closed while they are taken out.
    DrawList<int> list;
    std::vector<int> levelMeshes(100);
    int kept = 0;
    list.Add(&kept);
    for (int level = 0; level < 50; ++level) {
        for (int& mesh : levelMeshes) {
            list.Add(&mesh);
        }
        for (int& mesh : levelMeshes) {
            list.Remove(&mesh);
        }
    }
    EXPECT_EQ(list.Items(), std::vector<int*>{&kept});
}

}  // namespace
