/*
 * Steps a physics world by hand and checks in which order the two objects of a trigger pair hear
 * begin and end. The loggers on both objects append to one shared vector, so its sequence is the
 * order of the calls. Creation order decides which collider is older, so the test builds the pair
 * both ways round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Writes "<object>:<call>" for each begin and end it hears.
class TriggerOrderLog : public Component {
public:
    std::vector<std::string>* heard = nullptr;

protected:
    // Needs heard set beforehand: the pointer is used without a null check, so both Make methods
    // assign it as they add the component.
    void OnTriggerBegin(Collider&) override { heard->push_back(Owner().Name() + ":begin"); }
    void OnTriggerEnd(Collider&) override { heard->push_back(Owner().Name() + ":end"); }
};

class TriggerOrderTest : public EngineTest {
protected:
    SceneObject& MakeSensor() {
        SceneObject& o = CreateObject("sensor");
        o.AddComponent<Rigidbody>().isKinematic = true;
        o.AddComponent<BoxCollider>().isTrigger = true;
        o.AddComponent<TriggerOrderLog>().heard = &heard;
        return o;
    }
    SceneObject& MakeBlock() {
        SceneObject& o = CreateObject("block");
        o.AddComponent<BoxCollider>();
        o.AddComponent<TriggerOrderLog>().heard = &heard;
        return o;
    }
    std::vector<std::string> heard;
};

// Both sides of a pair hear each call in one order: the older collider
// first, whichever of them is the trigger or has the body.
TEST_F(TriggerOrderTest, TheOlderColliderOfAPairHearsFirst) {
    for (const bool sensorFirst : {true, false}) {
        heard.clear();
        SceneObject& older = sensorFirst ? MakeSensor() : MakeBlock();
        SceneObject& newer = sensorFirst ? MakeBlock() : MakeSensor();
        SceneObject& sensor = sensorFirst ? older : newer;
        PhysicsWorld& world = runtime->Service<PhysicsWorld>();
        world.Step(0.02f);
        // Both objects were made at the same default place and overlap in the first step. Moving
        // the sensor away makes the second step report the end.
        sensor.GetTransform().SetPosition({9, 9, 9});
        world.Step(0.02f);
        const std::string o = older.Name() + ":";
        const std::string n = newer.Name() + ":";
        // With the sensor made first this reads sensor:begin, block:begin, sensor:end, block:end.
        EXPECT_EQ(heard, (std::vector<std::string>{o + "begin", n + "begin", o + "end", n + "end"}))
            << older.Name() << " made first";
        // Both go at once, so the next pass holds just its own pair.
        DestroyImmediate(&older);
        DestroyImmediate(&newer);
    }
}

}  // namespace
