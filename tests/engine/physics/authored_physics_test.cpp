// Physics components read from a scene file behave as made in code.

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/data/asset_folder.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

using namespace Engine;

namespace {

class AuthoredPhysicsTest : public AssetFolderTest {};

TEST_F(AuthoredPhysicsTest, AToyFallsIntoAnAuthoredBasket) {
    // The floor is 1 high and centred at y = -0.5, so its top face lies at y = 0 and a ball of
    // radius 0.25 comes to rest with its centre at 0.25.
    Write("scenes/basket.json", R"({
      "objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"$type": "BoxCollider", "size": [4, 1, 4], "friction": 0.8}]},
        {"name": "Toy", "tag": "Toy", "transform": {"position": [0, 3, 0]},
         "components": [{"$type": "SphereCollider", "radius": 0.25, "isTrigger": false},
                        {"$type": "Rigidbody", "mass": 2, "isKinematic": false}]}
      ]})");
    SceneManager::SetBuildList({"scenes/basket.json"});
    Scene& scene = SceneManager::LoadScene(0);
    ASSERT_EQ(Errors(), 0);
    // Root objects follow the file, so index 0 is the floor and index 1 the toy.
    SceneObject& toy = *scene.RootObjects()[1];
    EXPECT_FLOAT_EQ(toy.GetComponent<SphereCollider>()->radius, 0.25f);
    EXPECT_FLOAT_EQ(toy.GetComponent<Rigidbody>()->mass, 2.0f);
    EXPECT_FLOAT_EQ(scene.RootObjects()[0]->GetComponent<BoxCollider>()->friction, 0.8f);
    // The toy falls 2.75 units, which takes about 0.75 seconds under normal gravity and leaves
    // more than two seconds to settle.
    runtime->RunFor(3.0);
    EXPECT_NEAR(toy.GetTransform().Position().y, 0.25f, 0.03f);
}

}  // namespace
