// Physics and presentation components read from a scene file.

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/data/asset_folder.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/animator.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/case_name.hpp"

using namespace Engine;

namespace {

// A component with an operation that buttons can name.
class ApWinScreen : public Component {
public:
    // A UI action name is bound to this method below, so a button in a scene file can refer to it.
    void OnNextLevelPressed() { ++presses; }
    int presses = 0;
};
// Makes the class name usable as a "$type" in the scene files written below.
ENGINE_REGISTER_COMPONENT(ApWinScreen);
// The lambda runs while the program's globals are initialised, before any test loads a scene. The
// bool only gives that call a place to run.
const bool g_actionsRegistered = [] {
    UiActions::RegisterMethod<ApWinScreen>("OnNextLevelPressed", &ApWinScreen::OnNextLevelPressed);
    // A plain action belongs to no component, so a button can use it without a target.
    UiActions::Register("ApQuit", [] {});
    return true;
}();

class AuthoredPresentationTest : public AssetFolderTest {};

TEST_F(AuthoredPresentationTest, ReadsAnimatorEffectsUiAndCameras) {
    // The camera and the button both refer to the claw by its "id", not by its name. The claw
    // carries ApWinScreen, which the button's action needs on its target.
    Write("scenes/level.json", R"({
      "objects": [
        {"name": "Claw", "id": "claw",
         "components": [{"$type": "ApWinScreen"}, {"$type": "Animator", "blendTime": 0.1, "states": [
             {"parameter": "IsOpen", "value": true,
              "poses": [{"target": "Finger", "localEulerAngles": [0, 0, 30]}]}]}],
         "children": [{"name": "Finger"}]},
        {"name": "Confetti", "components": [{"$type": "ParticleSystem", "preset": "Confetti"}]},
        {"name": "Cam", "components": [{"$type": "VirtualCamera", "priority": 3,
                                         "follow": {"$ref": "claw"}, "followOffset": [0, 6, -9]}]},
        {"name": "Canvas", "components": [{"$type": "Canvas"}], "children": [
          {"name": "Next", "components": [
            {"$type": "UiElement", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [240, 90]},
            {"$type": "UiImage", "color": "#33AA33"},
            {"$type": "UiButton", "action": "OnNextLevelPressed", "target": {"$ref": "claw"}}]}]}
      ]})");
    // The build list gives the file index 0, which the load below uses.
    SceneManager::SetBuildList({"scenes/level.json"});
    Scene& scene = SceneManager::LoadScene(0);
    // The message is evaluated only on failure, so front() is not called on an empty log when the
    // load went well.
    ASSERT_EQ(Errors(), 0) << log.Entries().front().text;
    const auto roots = scene.RootObjects();
    // Claw, Confetti, Cam and Canvas, in file order; the finger and the button are children and
    // are not counted. The indices below rely on this order.
    ASSERT_EQ(roots.size(), 4u);
    auto* animator = roots[0]->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->states.size(), 1u);
    EXPECT_EQ(animator->states[0].poses[0].target, "Finger");
    EXPECT_TRUE(animator->HasParameter("IsOpen"));
    EXPECT_EQ(roots[1]->GetComponent<ParticleSystem>()->preset, ParticlePreset::Confetti);
    auto* vcam = roots[2]->GetComponent<VirtualCamera>();
    EXPECT_EQ(vcam->priority, 3);
    // The same kind of reference gives a Transform here and a SceneObject for the button's target,
    // depending on the field that holds it.
    EXPECT_EQ(vcam->follow.Get(), &roots[0]->GetTransform());
    SceneObject& next = roots[3]->GetTransform().Child(0).Owner();
    // On a 540 by 960 screen the anchor (0.5, 1) lies at (270, 960). The 240 by 90 element is
    // centred on it, so its corner is at 270 - 120 = 150 and 960 - 45 = 915.
    EXPECT_EQ(next.GetComponent<UiElement>()->ScreenRect(), (UiRect{150, 915, 240, 90}));
    EXPECT_EQ(next.GetComponent<UiButton>()->target.Get(), roots[0]);
}

TEST_F(AuthoredPresentationTest, ATemplateButtonIsCheckedAfterTheSceneOverridesIt) {
    Write("templates/button.json",
          R"({"name": "Button", "components": [{"$type": "UiButton", "action": "Unbound"}]})");
    // "Unbound" is registered nowhere, so checking the template before applying the override would
    // refuse this scene.
    Write("scenes/menu.json", R"({"objects": [{"template": "templates/button.json",
        "overrides": [{"component": "UiButton", "fields": {"action": "ApQuit"}}]}]})");
    SceneManager::LoadScene("scenes/menu.json");
    EXPECT_EQ(Errors(), 0);
}

struct BadBinding {
    const char* name;
    // JSON text pasted between the brackets of the "objects" array, so a case may hold several
    // objects separated by commas.
    const char* objects;
    // Compared with the whole error text, so the file, the path inside it and the reason must all
    // match.
    const char* message;
};

// Cases print as their name in test names and messages.
void PrintTo(const BadBinding& c, std::ostream* os) {
    *os << c.name;
}

class UiBindingRefusalTest : public AuthoredPresentationTest,
                             public ::testing::WithParamInterface<BadBinding> {};

TEST_P(UiBindingRefusalTest, RefusesTheSceneAtTheButton) {
    // Written for every case, though only the template case refers to it.
    Write("templates/button.json",
          R"({"name": "Button", "components": [{"$type": "UiButton", "action": "Unbound"}]})");
    Write("scenes/menu.json", std::string(R"({"objects": [)") + GetParam().objects + "]}");
    try {
        SceneManager::LoadScene("scenes/menu.json");
        // Reached only if the load did not throw; prints the objects that were wrongly accepted.
        FAIL() << GetParam().objects;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // A refused load must not leave a partly built scene that can still be found.
    EXPECT_EQ(SceneManager::FindScene("scenes/menu.json"), nullptr);
}

// The first case misspells a registered action. In the second the method is registered, but the
// target "Screen" has no component that offers it, and the path counts from zero, so the second
// object is /objects/1. In the third the fault lies in the template, so the message names that
// file and a path inside it, not the scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBindingRefusalTest,
    ::testing::Values(
        BadBinding{"ActionNotRegistered",
                   R"({"components": [{"$type": "UiButton", "action": "ApQiut"}]})",
                   "scenes/menu.json at /objects/0/components/0/action: the UI action \"ApQiut\" "
                   "is not registered (UiActions::Register)"},
        BadBinding{"TargetWithoutTheMethod",
                   R"({"name": "Screen", "id": "screen"},
                      {"children": [{"components": [{"$type": "UiButton",
                       "action": "OnNextLevelPressed", "target": {"$ref": "screen"}}]}]})",
                   "scenes/menu.json at /objects/1/children/0/components/0/action: no component "
                   "of the target \"Screen\" has a UI method \"OnNextLevelPressed\" "
                   "(UiActions::RegisterMethod)"},
        BadBinding{"InATemplate", R"({"template": "templates/button.json"})",
                   "templates/button.json at /components/0/action: the UI action \"Unbound\" is "
                   "not registered (UiActions::Register)"}),
    CaseName());

}  // namespace
