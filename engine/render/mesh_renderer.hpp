#pragma once
// Draws one primitive shape at its object's transform, coloured by a shared
// Material or, without one, by its own colour.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vec.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_kind.hpp"

namespace Engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();

    MeshKind mesh = MeshKind::Box;
    Ref<Material> material;
    // Used when no material is set.
    Color4 color = Color4::White();
    float glossiness = 0.35f;
    // A soft round shadow on the surface below.
    bool castShadows = true;

    Color4 EffectiveColor() const { return material ? material->color : color; }
    float EffectiveGlossiness() const { return material ? material->glossiness : glossiness; }
    Color4 EffectiveEmission() const { return material ? material->emission : Color4{0, 0, 0, 1}; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
