/*
 * Checks that an init action runs at the lifecycle moment chosen in its actionTime field. Each
 * component is added to an inactive object, configured, and then activated, because activation can
 * already trigger the action. A counting action shows when and how often it runs, and
 * DestroyOnInit shows an action that removes its own object, either at the end of the frame or at
 * once.
 */
#include "framework/utility/init_action_component.hpp"

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/utility/destroy_on_init.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::Utility::ComponentInitEventType;
using Quorvale::Ostrel::Common::Utility::DestroyOnInit;
using Quorvale::Ostrel::Common::Utility::InitActionComponent;

// Counts the runs, so that a missed action and a repeated one both show up.
class CountingAction final : public InitActionComponent {
public:
    int performed = 0;

protected:
    void PerformAction() override { ++performed; }
};

class InitAction : public EngineTest {
protected:
    // The component is configured on an inactive object, so that its first
    // lifecycle step comes after `actionTime` is set.
    template <class T>
    T& AddInactive(ComponentInitEventType when, Engine::SceneObject*& owner) {
        // The owner is handed back through the reference parameter because the caller has to
        // activate it later.
        owner = &Engine::CreateObject("Holder");
        owner->SetActive(false);
        T& component = owner->AddComponent<T>();
        component.actionTime = when;
        return component;
    }
};

TEST_F(InitAction, RunsAtTheChosenMoment) {
    // The counts are running totals over the whole case, not the runs added by one step.
    struct Case {
        ComponentInitEventType when;
        int afterActivation;  // before the first frame
        int afterFirstFrame;
        int afterThreeReEnables;
    };
    // Enabled runs once on activation and once per re-enable, 1 + 3 = 4. Created and Started run
    // once in all, and Started waits for the first frame.
    for (const Case& c : {Case{ComponentInitEventType::Created, 1, 1, 1},
                          Case{ComponentInitEventType::Enabled, 1, 1, 4},
                          Case{ComponentInitEventType::Started, 0, 1, 1}}) {
        Engine::SceneObject* owner = nullptr;
        auto& action = AddInactive<CountingAction>(c.when, owner);
        EXPECT_EQ(action.performed, 0);
        owner->SetActive(true);
        EXPECT_EQ(action.performed, c.afterActivation) << static_cast<int>(c.when);
        Frames(1);
        EXPECT_EQ(action.performed, c.afterFirstFrame) << static_cast<int>(c.when);
        for (int i = 0; i < 3; ++i) {
            action.SetEnabled(false);
            action.SetEnabled(true);
        }
        // This frame gives a Started action the chance to run a second time, which it must not
        // take.
        Frames(1);
        EXPECT_EQ(action.performed, c.afterThreeReEnables) << static_cast<int>(c.when);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InitAction, DestroyOnInitDestroysItsObjectWithAWarning) {
    Engine::SceneObject* later = nullptr;
    AddInactive<DestroyOnInit>(ComponentInitEventType::Created, later);
    // The Ref turns false once the object is destroyed, so it can be tested afterwards, when the
    // raw pointer must no longer be used.
    Engine::Ref<Engine::SceneObject> laterRef(later);
    later->SetActive(true);
    EXPECT_TRUE(laterRef) << "destroyed at the end of the frame";
    Frames(1);
    EXPECT_FALSE(laterRef);

    Engine::SceneObject* now = nullptr;
    AddInactive<DestroyOnInit>(ComponentInitEventType::Created, now).immediate = true;
    Engine::Ref<Engine::SceneObject> nowRef(now);
    now->SetActive(true);
    // No frame has passed: with immediate set, the object is gone by the time SetActive returns.
    EXPECT_FALSE(nowRef);

    EXPECT_TRUE(log.Sink().Contains(Level::Warning,
                                    "DestroyOnInit: calling Destroy on Holder SceneObject."));
    EXPECT_TRUE(log.Sink().Contains(
        Level::Warning, "DestroyOnInit: calling DestroyImmediate on Holder SceneObject."));
    // An object that destroys itself during its own activation must leave no errors in the log,
    // just the two warnings.
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
