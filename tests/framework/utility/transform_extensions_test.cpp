/*
 * Checks the transform, vector, colour, layer-mask and null-safe helpers in Extensions against
 * small values worked out by hand. The transform tests share a child under a parent that stands 10
 * along x, so a local result can be told from a world one. State carries on from step to step
 * within a test, so an expectation often rests on the calls before it.
 */
#include "framework/utility/transform_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/ui_image.hpp"
#include "framework/utility/color_extensions.hpp"
#include "framework/utility/layer_mask_extensions.hpp"
#include "framework/utility/null_safe_getters.hpp"
#include "framework/utility/vector_extensions.hpp"
#include "support/engine_fixture.hpp"

using namespace Quorvale::Ostrel::Common::Utility;
using namespace Engine;

namespace {

class TransformExtensionsTest : public EngineTest {
protected:
    TransformExtensionsTest()
        : parent(CreateObject("Parent").GetTransform()),
          t(CreateObject("Child", &parent).GetTransform()) {
        parent.SetPosition({10, 0, 0});
    }
    // Must stay declared above t: members are initialised in declaration order, and creating the
    // child takes parent's address.
    Transform& parent;
    Transform& t;
};

TEST_F(TransformExtensionsTest, SingleCoordinatesInLocalAndWorldSpace) {
    t.SetLocalPosition({1, 2, 3});
    Extensions::SetLocalPosY(t, 5);
    EXPECT_EQ(t.LocalPosition(), (Vec3{1, 5, 3}));
    // World x 0 under a parent at x 10 is local x 0 - 10 = -10; y and z stay.
    Extensions::SetWorldPosX(t, 0);
    EXPECT_EQ(t.LocalPosition(), (Vec3{-10, 5, 3}));
    // The first step takes z from 3 to 1; the second would reach -1 and is held at 0.
    Extensions::MoveLocalZTowardsZero(t, 2);
    EXPECT_EQ(t.LocalPosition().z, 1);
    Extensions::MoveLocalZTowardsZero(t, 2);
    EXPECT_EQ(t.LocalPosition().z, 0) << "never past zero";
}

TEST_F(TransformExtensionsTest, LerpClampsItsAmount) {
    t.SetPosition({0, 0, 0});
    // Each call starts where the last one left t. Amount -1 counts as 0, then 0.5 goes halfway
    // from 0 to 4, and 2 counts as 1 and lands on 4.
    EXPECT_EQ(Extensions::LerpPosition(t, {4, 0, 0}, -1), (Vec3{0, 0, 0}));
    EXPECT_EQ(Extensions::LerpPosition(t, {4, 0, 0}, 0.5f), (Vec3{2, 0, 0}));
    EXPECT_EQ(Extensions::LerpPosition(t, {4, 0, 0}, 2), (Vec3{4, 0, 0}));
    EXPECT_EQ(t.Position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(Extensions::LerpLocalScale(t, {3, 3, 3}, 1), (Vec3{3, 3, 3}));
    const Quat q = Extensions::SlerpLocalRotation(t, Quat::Euler({0, 90, 0}), 5);
    EXPECT_NEAR(Angle(q, Quat::Euler({0, 90, 0})), 0.0f, 0.05f);
    Extensions::ResetWorldPosRot(t);
    EXPECT_NEAR(t.Position().x, 0.0f, 1e-5f);
    // The world origin is local x -10 under this parent, while the local reset puts the child
    // right on it.
    EXPECT_EQ(t.LocalPosition(), (Vec3{-10, 0, 0}));
    Extensions::ResetLocalPosRot(t);
    EXPECT_EQ(t.LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(t.LocalRotation(), Quat::Identity());
}

TEST(ShortcutsTest, VectorsColoursAndLayerMasks) {
    EXPECT_EQ(Extensions::WithZ({1, 2, 3}, 9), (Vec3{1, 2, 9}));
    EXPECT_EQ(Extensions::OnlyY({1, 2, 3}), (Vec3{0, 2, 0}));
    EXPECT_EQ(Extensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 2), (Color4{0.1f, 0.2f, 0.3f, 2}));
    // A layer number past 31 wraps: 35 - 32 = 3, the bit set in the mask.
    EXPECT_TRUE(Extensions::ContainsLayerRaw(1 << 3, 35));
    EXPECT_FALSE(Extensions::ContainsLayerRaw(1 << 3, 4));
    EXPECT_TRUE(Extensions::ContainsLayerRaw(static_cast<std::int32_t>(0x80000000u), 31));
    EXPECT_TRUE(Extensions::ContainsLayerShifted(0, 0));
    // Both arguments are masks here, and every bit of the second must be in the first: 0b0111
    // fails on bit 0.
    EXPECT_TRUE(Extensions::ContainsLayerShifted(0b1110, 0b0110));
    EXPECT_FALSE(Extensions::ContainsLayerShifted(0b1110, 0b0111));

    Engine::UiImage image;
    image.color = {1, 0, 0, 1};
    Extensions::SetColorAlpha(image, 0.25f);
    EXPECT_EQ(image.color, (Color4{1, 0, 0, 0.25f}));
}

struct TransformMarker : Component {};

TEST_F(TransformExtensionsTest, NullSafeGettersAcceptDestroyedObjects) {
    SceneObject& o = CreateObject("O");
    TransformMarker& m = o.AddComponent<TransformMarker>();
    EXPECT_EQ(Extensions::MaybeTransform(&m), &o.GetTransform());
    EXPECT_EQ(Extensions::MaybeGetComponent<TransformMarker>(&o.GetTransform()), &m);
    EXPECT_EQ(Extensions::MaybeGetComponent(&o, typeid(TransformMarker)), &m);
    EXPECT_EQ(Extensions::Maybe(
                  &o, [](SceneObject* s) { return s->Name(); }, std::string("-")),
              "O");
    // These are taken while both objects live, so that the getters can be asked again after each
    // destruction, when a raw pointer would dangle.
    const Ref<TransformMarker> component(&m);
    const Ref<SceneObject> object(&o);
    DestroyImmediate(&m);
    EXPECT_EQ(Extensions::MaybeTransform(component), nullptr);
    EXPECT_EQ(Extensions::MaybeSceneObject(component), nullptr);
    EXPECT_EQ(Extensions::MaybeTransform(object), &o.GetTransform());
    DestroyImmediate(&o);
    EXPECT_EQ(Extensions::MaybeTransform(object), nullptr);
    EXPECT_EQ(Extensions::Maybe(
                  object, [](SceneObject* s) { return s->Name(); }, std::string("-")),
              "-");
    EXPECT_EQ(Extensions::MaybeGetComponent<TransformMarker>(static_cast<SceneObject*>(nullptr)),
              nullptr);
}

}  // namespace
