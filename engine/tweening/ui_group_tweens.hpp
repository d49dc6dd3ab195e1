#pragma once
// Fading a UI group: its opacity by the generic float form, with the group
// as target (the tween stops once the group is destroyed).

#include "engine/presentation/ui_group.hpp"
#include "engine/tweening/tweens.hpp"

namespace Engine::Tweens {

inline Tween Fade(UiGroup& group, float endValue, float duration) {
    Ref<UiGroup> ref(&group);
    return Fade([ref] { return ref ? ref->alpha : 0.0f; },
                [ref](float a) {
                    if (ref) {
                        ref->alpha = a;
                    }
                },
                endValue, duration)
        .SetTarget(Ref<Object>(&group));
}

}  // namespace Engine::Tweens
