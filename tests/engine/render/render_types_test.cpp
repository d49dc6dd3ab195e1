/*
 * Fills a mesh renderer from JSON through the type registry, the way authored scene data names its
 * components and fields. Looking up the type by name comes first, since ReadFields needs it along
 * with the object's address. The last test checks just that other type names are known.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/type_registry.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/mesh_renderer.hpp"

TEST(RenderTypes, AMeshRendererReadsFromAuthoredData) {
    const auto* type = Engine::TypeRegistry::Find("MeshRenderer");
    ASSERT_NE(type, nullptr);
    Engine::MeshRenderer renderer;
    Engine::ReadContext context("scenes/test.json");
    Engine::TypeRegistry::ReadFields(
        *type, &renderer,
        nlohmann::json::parse(R"({"mesh": "Sphere", "color": {"r": 1, "g": 0.5, "b": 0, "a": 1},
                                  "castShadows": false})"),
        context);
    EXPECT_EQ(renderer.mesh, Engine::MeshKind::Sphere);
    EXPECT_EQ(renderer.EffectiveColor(), (Engine::Color4{1, 0.5f, 0, 1}));
    EXPECT_FALSE(renderer.castShadows);
}

TEST(RenderTypes, AnUnknownMeshIsRefusedWithItsPlace) {
    const auto* type = Engine::TypeRegistry::Find("MeshRenderer");
    ASSERT_NE(type, nullptr);
    Engine::MeshRenderer renderer;
    Engine::ReadContext context("scenes/test.json");
    EXPECT_ANY_THROW(Engine::TypeRegistry::ReadFields(
        *type, &renderer, nlohmann::json::parse(R"({"mesh": "Teapot"})"), context));
    // The bad name must raise an error before the field is written, so the mesh keeps its default,
    // Box.
    EXPECT_EQ(renderer.mesh, Engine::MeshKind::Box);
}

TEST(RenderTypes, MaterialsAndLightsAreRegistered) {
    for (const char* name : {"Material", "DirectionalLight", "RenderEnvironment"}) {
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
    }
}
