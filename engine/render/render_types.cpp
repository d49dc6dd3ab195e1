// Authored names and fields of the rendering components and assets.

#include "engine/data/type_registry.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_environment.hpp"

namespace Engine {

// Each pair ties an authored name to a value of the enum. The strings stand apart from the C++
// names, so renaming an enumerator leaves the authored name as it was, and a new shape needs its
// own pair here.
ENGINE_REGISTER_ENUM(MeshKind, {"Box", MeshKind::Box}, {"Sphere", MeshKind::Sphere},
                     {"Cylinder", MeshKind::Cylinder}, {"Capsule", MeshKind::Capsule},
                     {"Plane", MeshKind::Plane}, {"RoundedBox", MeshKind::RoundedBox},
                     {"Cone", MeshKind::Cone}, {"Torus", MeshKind::Torus});

// MeshRenderer's Effective methods read these three values, so editing one material changes each
// renderer that refers to it.
ENGINE_REGISTER_ASSET(Material, field("color", &Material::color),
                      field("glossiness", &Material::glossiness),
                      field("emission", &Material::emission));

// While a material is set, its colour and glossiness win over the two registered here. Emission
// has no field on the component: without a material it is black, so a glowing object needs one.
ENGINE_REGISTER_COMPONENT(MeshRenderer, field("mesh", &MeshRenderer::mesh),
                          field("material", &MeshRenderer::material),
                          field("color", &MeshRenderer::color),
                          field("glossiness", &MeshRenderer::glossiness),
                          field("castShadows", &MeshRenderer::castShadows));

ENGINE_REGISTER_COMPONENT(DirectionalLight, field("color", &DirectionalLight::color),
                          field("intensity", &DirectionalLight::intensity),
                          field("skyAmbient", &DirectionalLight::skyAmbient),
                          field("groundAmbient", &DirectionalLight::groundAmbient),
                          field("shadowStrength", &DirectionalLight::shadowStrength));

ENGINE_REGISTER_COMPONENT(RenderEnvironment, field("skyTop", &RenderEnvironment::skyTop),
                          field("skyHorizon", &RenderEnvironment::skyHorizon),
                          field("fogStart", &RenderEnvironment::fogStart),
                          field("fogEnd", &RenderEnvironment::fogEnd));

}  // namespace Engine
