// Registration of the drawable components with the runtime's render registry.

#include "engine/render/directional_light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_environment.hpp"
#include "engine/render/render_registry.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

namespace Render {
// Keeps the current runtime's three draw lists in step with what is enabled. Enabling a component
// appends it to the list of its kind and disabling takes it out, so both have to run under the
// same runtime.
RenderRegistry& Registry() {
    return Runtime::Current().Service<RenderRegistry>();
}
}  // namespace Render

MeshRenderer::MeshRenderer() {
    _wantsUpdate = false;
}
void MeshRenderer::OnEnable() {
    Render::Registry().meshes.Add(this);
}
void MeshRenderer::OnDisable() {
    // The list holds a bare pointer, so this must run before the component is destroyed.
    Render::Registry().meshes.Remove(this);
}

DirectionalLight::DirectionalLight() {
    _wantsUpdate = false;
}
void DirectionalLight::OnEnable() {
    Render::Registry().lights.Add(this);
}
void DirectionalLight::OnDisable() {
    Render::Registry().lights.Remove(this);
}

RenderEnvironment::RenderEnvironment() {
    _wantsUpdate = false;
}
void RenderEnvironment::OnEnable() {
    Render::Registry().environments.Add(this);
}
void RenderEnvironment::OnDisable() {
    Render::Registry().environments.Remove(this);
}

}  // namespace Engine
