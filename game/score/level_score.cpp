/*
 * Counts the tagged toys once in Start and works out landings and stars afresh at each call.
 * OnEnable publishes the component as the current score and OnDisable withdraws it, so readers
 * must expect null between levels.
 */
#include "game/score/level_score.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/obstacles/obstacle_motion.hpp"

namespace Quorvale::Game::Score {

namespace {

void CheckLevelScore(const LevelScore& score, Engine::ReadContext& context) {
    float previous = 0.0f;
    for (const float share : score.starShares) {
        // Written as a negation so that a NaN share fails too. Equal neighbours pass; 0.5 followed
        // by 0.2 does not.
        if (!(share >= previous && share <= 1.0f)) {
            Obstacles::FailAtField(context, "starShares",
                                   "the star shares must rise from 0 to at most 1");
        }
        previous = share;
    }
}

}  // namespace

using Ostrel::Common::EventBus::MakeListener;

void LevelScore::OnEnable() {
    _current = Engine::Ref<LevelScore>(this);
    _listeners.Connect(MakeListener<&LevelScore::OnHitObstacle>(this));
}

void LevelScore::OnDisable() {
    _listeners.DisconnectAll();
    // If another score was enabled in the meantime, it is now the current one and must stay so.
    if (_current.Get() == this) {
        _current.Reset();
    }
}

void LevelScore::Start() {
    _toysInLevel = 0;
    for (const Engine::SceneObject* object : Owner().GetScene().Objects()) {
        _toysInLevel += object->CompareTag("Toy") ? 1 : 0;
    }
}

int LevelScore::ToysLanded() const {
    const Feedback::BasketFeedback* basket = cart.Get();
    return basket != nullptr ? basket->Landings() : 0;
}

int LevelScore::StarsFor(int landed, int toys, const std::vector<float>& shares) {
    // Without this, a first share of 0 would give a star for no toys, and an empty level would
    // divide by zero.
    if (landed <= 0 || toys <= 0) {
        return 0;
    }
    const float share = static_cast<float>(landed) / static_cast<float>(toys);
    int stars = 0;
    for (const float needed : shares) {
        // The tolerance keeps rounding in the division from costing a star at an exact share. With
        // shares 0, 0.5 and 0.85, 6 toys of 12 reach the first two: two stars.
        stars += share + 1e-6f >= needed ? 1 : 0;
    }
    return stars;
}

void LevelScore::OnHitObstacle(Ostrel::Common::EventBus::EventSender /*sender*/,
                               const Events::HitObstacleEvent& /*e*/) {
    _hitObstacle = true;
}

}  // namespace Quorvale::Game::Score

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Score::LevelScore,
                          field("starShares", &Quorvale::Game::Score::LevelScore::starShares),
                          field("cart", &Quorvale::Game::Score::LevelScore::cart),
                          check(&Quorvale::Game::Score::CheckLevelScore));
