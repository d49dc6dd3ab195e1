#pragma once
// The score of the level being played: how many toys the level holds, how
// many have landed in the cart, the stars they earn and why a lost level
// was lost. Put one on an object of each level, with the cart's
// BasketFeedback as `cart`; the HUD's counter and the victory and defeat
// cards read the live one.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/feedback/basket_feedback.hpp"

namespace Quorvale::Game::Score {

class LevelScore final : public Engine::Component {
public:
    // Designer-set. The share of the level's toys (0 to 1, rising) that
    // earns each star: with [0, 0.5, 0.85] a level finished with any toy
    // earns one star, half the toys two, 85% three.
    std::vector<float> starShares{0.0f, 0.5f, 0.85f};
    Engine::Ref<Feedback::BasketFeedback> cart;

    // The score of the level being played, or null.
    static LevelScore* Current() { return _current.Get(); }

    // The toys lying in the level when it began.
    int ToysInLevel() const { return _toysInLevel; }
    int ToysLanded() const;
    // The stars the toys landed so far earn, from 0 to starShares.size().
    int Stars() const { return StarsFor(ToysLanded(), _toysInLevel, starShares); }
    // The stars `landed` toys of `toys` earn: one for each share reached,
    // none without a toy.
    static int StarsFor(int landed, int toys, const std::vector<float>& shares);
    int MostStars() const { return static_cast<int>(starShares.size()); }
    // Whether the claw touched an obstacle (the run ends there); a level
    // lost without that ended at the finish with an empty cart.
    bool HitObstacle() const { return _hitObstacle; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnHitObstacle(Ostrel::Common::EventBus::EventSender sender,
                       const Events::HitObstacleEvent& e);

    static inline Engine::Ref<LevelScore> _current;
    int _toysInLevel = 0;
    bool _hitObstacle = false;
    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Score
