// The shipped obstacle templates, drawn and all: every collider is one the
// game's rules end a run on, the moving ones move, and motions that cannot
// work (or star shares that do not rise) are refused with the field named.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/transform.hpp"
#include "engine/data/authored_template.hpp"
#include "engine/data/data_error.hpp"
#include "engine/data/resources.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/object_template.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using Engine::Vec3;

class ShippedObstacleTest : public GameTest {
protected:
    ShippedObstacleTest() {
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(std::filesystem::path(CLAW_SOURCE_DIR) / "assets");
    }
    ~ShippedObstacleTest() override { Engine::Resources::SetRoot(previousRoot); }
    std::filesystem::path previousRoot;
};

// The game ends a run when the claw touches a collider whose object is
// tagged "Obstacle": every collider of every obstacle template must be
// one, and the moving ones must move their colliders.
TEST_F(ShippedObstacleTest, EveryColliderOfAnObstacleIsTaggedAndTheMovingOnesMove) {
    struct Case {
        std::string file;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"spike_pole", false}, {"barrier", false},        {"bomb", false},
        {"lane_wall", false},  {"sliding_barrier", true}, {"spinning_arm", true},
        {"pendulum", true},    {"rhythm_gate", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto& shipped = Engine::Resources::Load<Engine::ObjectTemplate>("templates/obstacles/" +
                                                                        c.file + ".json");
        Engine::SceneObject& root = Engine::Instantiate(shipped);
        std::vector<Engine::Collider*> colliders = root.GetComponentsInChildren<Engine::Collider>();
        ASSERT_FALSE(colliders.empty());
        std::vector<Vec3> before;
        for (Engine::Collider* collider : colliders) {
            EXPECT_TRUE(collider->Owner().CompareTag("Obstacle")) << collider->Owner().Name();
            EXPECT_TRUE(collider->isTrigger);
            before.push_back(collider->Owner().GetTransform().TransformPoint({1, 1, 1}));
        }
        Frames(120);  // two seconds: past the gate's closed time
        bool moved = false;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            const Vec3 now = colliders[i]->Owner().GetTransform().TransformPoint({1, 1, 1});
            moved = moved || (now - before[i]).Length() > 0.05f;
        }
        EXPECT_EQ(moved, c.moves);
        Engine::Destroy(&root);
    }
}

TEST_F(ShippedObstacleTest, AMotionThatCannotWorkIsRefusedWithTheFieldNamed) {
    struct Case {
        std::string component;
        std::string pointer;
    };
    const std::vector<Case> cases = {
        {R"({"$type": "PathMover", "points": [[0, 0, 0]]})", "/components/0/points"},
        {R"({"$type": "PathMover", "speed": -1})", "/components/0/speed"},
        {R"({"$type": "Pendulum", "period": 0})", "/components/0/period"},
        {R"({"$type": "Spinner", "axis": [0, 0, 0]})", "/components/0/axis"},
        {R"({"$type": "RhythmGate", "closedSeconds": 0, "openSeconds": 0, "moveSeconds": 0})",
         "/components/0"},
        {R"({"$type": "LevelScore", "starShares": [0, 0.6, 0.4]})", "/components/0/starShares"},
        {R"({"$type": "LevelScore", "starShares": [0, 0.5, 1.5]})", "/components/0/starShares"},
        {R"({"$type": "LevelMusic", "theme": "Disco"})", "/components/0/theme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            const Engine::AuthoredTemplate bad(
                "inline.json", std::make_shared<const nlohmann::json>(nlohmann::json::parse(
                                   R"({"name": "Bad", "components": [)" + c.component + "]}")));
            Engine::Instantiate(bad);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::DataError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer);
        }
    }
}

}  // namespace
