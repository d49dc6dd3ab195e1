// The count of live objects: every way an object goes away brings it back
// to where it was, so a long run can watch it for leaks.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/component.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/case_name.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// The empty class gives each object something attached to it, so that a component left alive after
// its object would show in the count.
class CountedPart : public Component {};

// Destroys its own object from its first update.
class DestroysItsOwnerOnUpdate : public Component {
protected:
    // The request comes from inside a method of a component that goes away with the object, so
    // this covers a removal asked for while the object is still being updated.
    void Update() override { Destroy(&Owner()); }
};

// An object with a child and a component each, in the active scene.
SceneObject& MakeFamily() {
    // Both objects hang on one root, so a caller that destroys the returned parent must see the
    // child and both components go with it.
    SceneObject& parent = CreateObject("Parent");
    parent.AddComponent<CountedPart>();
    CreateObject("Child", &parent.GetTransform()).AddComponent<CountedPart>();
    return parent;
}

struct GoingAway {
    const char* name;
    // Makes objects and, some frames later at most, has them go away.
    std::function<void()> makeAndRemove;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const GoingAway& c, std::ostream* out) {
    *out << c.name;
}

class LiveCountTest : public EngineTest, public ::testing::WithParamInterface<GoingAway> {};

TEST_P(LiveCountTest, ReturnsToItsFigureOnceTheObjectsAreGone) {
    Frames(1);
    const long long before = Object::LiveCount();
    GetParam().makeAndRemove();
    // Some removals are still pending here: the component that destroys its owner has not even had
    // its first update. The frames give it that update and let the removal finish before the count
    // is read.
    Frames(2);
    EXPECT_EQ(Object::LiveCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LiveCountTest,
    ::testing::Values(GoingAway{"DestroyAtTheFramesEnd",
                                [] {
                                    SceneObject& family = MakeFamily();
                                    EXPECT_GT(Object::LiveCount(), 4)
                                        << "objects and components count";
                                    Destroy(&family);
                                }},
                      GoingAway{"DestroyImmediate", [] { DestroyImmediate(&MakeFamily()); }},
                      GoingAway{"DestroyTheComponentsThenTheObject",
                                [] {
                                    SceneObject& family = MakeFamily();
                                    Destroy(family.GetComponent<CountedPart>());
                                    // The frame lets the component's removal finish first, so that
                                    // the object is destroyed without it. A lambda is no member of
                                    // the fixture, hence the way through Runtime::Current().
                                    Runtime::Current().RunFrames(1);
                                    Destroy(&family);
                                }},
                      GoingAway{"DestroyedFromItsOwnUpdate",
                                [] { MakeFamily().AddComponent<DestroysItsOwnerOnUpdate>(); }},
                      GoingAway{"SceneReplacedByTheNext",
                                [] {
                                    SceneManager::RegisterBuilder("count/first", [](Scene& scene) {
                                        scene.CreateObject("A").AddComponent<CountedPart>();
                                    });
                                    // The second scene builds nothing, so a surplus after the
                                    // switch can only be something left over from the first.
                                    SceneManager::RegisterBuilder("count/second", [](Scene&) {});
                                    SceneManager::LoadScene("count/first");
                                    Runtime::Current().RunFrames(1);
                                    SceneManager::LoadScene("count/second");
                                }}),
    CaseName());

TEST(LiveCount, AStoppedRuntimeLeavesNoObjectBehind) {
    const long long before = Object::LiveCount();
    {
        // This test builds its own runtime instead of using the fixture, because the runtime's
        // destruction at the end of the block is what it checks. The first figure is therefore
        // taken before the runtime exists.
        Runtime runtime({.fixedStep = 1.0f / 60.0f});
        MakeFamily();
        SceneObject& kept = CreateObject("Kept");
        SceneManager::KeepAcrossLoads(kept);
        runtime.RunFrames(2);
        // Shows that there was something to clean up; otherwise the equality below would hold
        // trivially.
        EXPECT_GT(Object::LiveCount(), before);
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
