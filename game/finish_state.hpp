#pragma once
// The level's closing sequence. On enter it takes the basket's direct
// children as the collected toys and hands the view to the finish camera.
// With no toy it opens the defeat screen. Otherwise toy i (from 0) waits
// i x 0.4 s, jumps by `finishTarget`'s local position on an arc 3 high in
// 0.5 s and vanishes, and for each toy the giant toy rises by 0.25 in 1 s
// while it grows by 2 on each axis in 0.5 s; after the last toy confetti
// plays and the victory screen opens, 0.4 x (n - 1) + 1.5 s after the enter.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/tweening/sequence.hpp"
#include "framework/fsm/component_based/state_component.hpp"
#include "game/camera_switcher.hpp"

namespace Quorvale::Game {

class FinishState final : public Ostrel::Common::FSM::ComponentBased::StateComponent {
public:
    // Designer-set.
    Engine::Ref<Engine::SceneObject> toyBasket;
    Engine::Ref<Engine::Transform> finishTarget;
    Engine::Ref<Engine::SceneObject> giantToy;
    Engine::Ref<CameraSwitcher> cameraSwitcher;
    Engine::Ref<Engine::ParticleSystem> confetti;

    // The last sequence the closing sequence built.
    const Engine::Sequence& LastSequence() const { return sq; }

protected:
    void OnCreate() override;
    Engine::Routine OnEnter() override;

private:
    void PlayClosingSequence();

    Engine::Sequence sq;
    // The toys of the last closing sequence, which its calls hide in turn.
    std::vector<Engine::Ref<Engine::SceneObject>> _closingToys;
};

}  // namespace Quorvale::Game
