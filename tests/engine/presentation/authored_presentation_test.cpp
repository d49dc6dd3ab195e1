// Physics and presentation components read from a scene file.

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/data/asset_folder.hpp"
#include "engine/presentation/animator.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

using namespace Engine;

namespace {

class AuthoredPresentationTest : public AssetFolderTest {};

TEST_F(AuthoredPresentationTest, ReadsAnimatorEffectsUiAndCameras) {
    Write("scenes/level.json", R"({
      "objects": [
        {"name": "Claw", "id": "claw",
         "components": [{"$type": "Animator", "blendTime": 0.1, "states": [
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
    SceneManager::SetBuildList({"scenes/level.json"});
    Scene& scene = SceneManager::LoadScene(0);
    ASSERT_EQ(Errors(), 0) << log.Entries().front().text;
    const auto roots = scene.RootObjects();
    ASSERT_EQ(roots.size(), 4u);
    auto* animator = roots[0]->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->states.size(), 1u);
    EXPECT_EQ(animator->states[0].poses[0].target, "Finger");
    EXPECT_TRUE(animator->HasParameter("IsOpen"));
    EXPECT_EQ(roots[1]->GetComponent<ParticleSystem>()->preset, ParticlePreset::Confetti);
    auto* vcam = roots[2]->GetComponent<VirtualCamera>();
    EXPECT_EQ(vcam->priority, 3);
    EXPECT_EQ(vcam->follow.Get(), &roots[0]->GetTransform());
    SceneObject& next = roots[3]->GetTransform().Child(0).Owner();
    EXPECT_EQ(next.GetComponent<UiElement>()->ScreenRect(), (UiRect{150, 915, 240, 90}));
    EXPECT_EQ(next.GetComponent<UiButton>()->target.Get(), roots[0]);
}

}  // namespace
