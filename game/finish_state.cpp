/*
 * Plays the end of a level from a single pass made on enter. The pass lists the basket's children,
 * switches the camera and builds one tween sequence for each toy; the sequences start together and
 * are staggered by a first wait that grows with the toy's index. Their callbacks look the toys and
 * the confetti up again through references, since either may be gone by then. The last toy's
 * sequence also leads to the victory screen, while an empty basket goes straight to the defeat
 * screen.
 */
#include "game/finish_state.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tweening/tweens.hpp"
#include "game/menus/die_screen.hpp"
#include "game/menus/win_screen.hpp"

namespace Quorvale::Game {

namespace {
constexpr float ToyInterval = 0.4f;
constexpr float JumpPower = 3.0f;
constexpr float JumpDuration = 0.5f;
constexpr float GiantRise = 0.25f;
constexpr float GiantRiseDuration = 1.0f;
constexpr float GiantGrowth = 2.0f;
constexpr float GiantGrowthDuration = 0.5f;
// Room for the toys a level's basket holds: a level with more grows the
// list once.
constexpr std::size_t ToyRoom = 32;
}  // namespace

void FinishState::OnCreate() {
    _closingToys.reserve(ToyRoom);
    if (Engine::ParticleSystem* effect = confetti.Get()) {
        // Held back here until the last toy's sequence plays it.
        effect->Pause();
    }
}

Engine::Routine FinishState::OnEnter() {
    // Only starts the sequences: they are not part of the routine returned, which is the base
    // class's.
    PlayClosingSequence();
    return StateComponent::OnEnter();
}

void FinishState::PlayClosingSequence() {
    std::vector<Engine::Ref<Engine::SceneObject>>& toys = _closingToys;
    // Clearing a vector keeps its capacity, so the room reserved at creation is used again.
    toys.clear();
    if (Engine::SceneObject* basket = toyBasket.Get()) {
        for (Engine::Transform* child : basket->GetTransform().Children()) {
            toys.emplace_back(&child->Owner());
        }
    }
    if (CameraSwitcher* switcher = cameraSwitcher.Get()) {
        switcher->SwitchPriority();
    }
    if (toys.empty()) {
        Menus::DieScreen::Open();
        return;
    }
    // The sequence is relative, so without a target the offset is zero and the toys jump on the
    // spot.
    const Engine::Vec3 jump = finishTarget ? finishTarget->LocalPosition() : Engine::Vec3{};
    const int count = static_cast<int>(toys.size());
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* toy = toys[static_cast<std::size_t>(i)].Get();
        if (toy == nullptr) {
            continue;
        }
        if (auto* body = toy->GetComponent<Engine::Rigidbody>()) {
            // Forces and gravity do not move a kinematic body, so physics does not pull against
            // the jump.
            body->isKinematic = true;
        }
        Engine::Sequence s = Engine::Tweens::CreateSequence();
        // Toy 3 waits 1.2 s, lands at 1.7 s, and the giant's step for it ends at 2.7 s.
        s.AppendInterval(static_cast<float>(i) * ToyInterval);
        s.Append(Engine::Tweens::Jump(toy->GetTransform(), jump, JumpPower, 1, JumpDuration));
        // This state is the sequence's target, so the sequence dies with
        // it: its calls may take the state and an index into its list,
        // small enough to need no allocation.
        const std::size_t index = static_cast<std::size_t>(i);
        s.AppendCallback([this, index] {
            // A closing sequence played again meanwhile listed the basket
            // afresh: the same toys while the level lasts.
            if (index < _closingToys.size()) {
                if (Engine::SceneObject* t = _closingToys[index].Get()) {
                    t->SetActive(false);
                }
            }
        });
        if (Engine::SceneObject* giant = giantToy.Get()) {
            s.Append(Engine::Tweens::MoveY(giant->GetTransform(), GiantRise, GiantRiseDuration));
            // Joined, the growth runs beside the rise, so the step lasts 1 s, the longer of the
            // two.
            s.Join(Engine::Tweens::Scale(giant->GetTransform(),
                                         Engine::Vec3{GiantGrowth, GiantGrowth, GiantGrowth},
                                         GiantGrowthDuration)
                       .SetEase(Engine::EaseKind::OutBounce));
        }
        // Makes the end values offsets; without it the giant would move to height 0.25 instead of
        // rising by that much.
        s.SetRelative();
        s.SetTarget(Engine::Ref<Engine::Object>(this));
        sq = s;
        if (i == count - 1) {
            s.AppendCallback([this] {
                if (Engine::ParticleSystem* e = confetti.Get()) {
                    e->Play();
                }
            });
            s.AppendCallback([] { Menus::WinScreen::Open(); });
        }
        s.Play();
    }
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::FinishState,
                          field("toyBasket", &Quorvale::Game::FinishState::toyBasket),
                          field("finishTarget", &Quorvale::Game::FinishState::finishTarget),
                          field("giantToy", &Quorvale::Game::FinishState::giantToy),
                          field("cameraSwitcher", &Quorvale::Game::FinishState::cameraSwitcher),
                          field("confetti", &Quorvale::Game::FinishState::confetti));
