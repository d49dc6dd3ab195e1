#pragma once
// The labels that show the level's score (score/level_score.hpp), each put
// beside a UiText:
//   ToyCounter    on the HUD: the toys landed in the cart out of the level's
//                 toys ("3/12"), written each frame the count changes (a
//                 TextPop beside it pops it)
//   StarRating    on the victory card: a filled star for each star earned,
//                 an empty one for each missed, written as the card opens
//   DefeatReason  on the defeat card: why the level was lost, written as
//                 the card opens

#include <string>

#include "engine/core/component.hpp"

namespace Quorvale::Game::Score {

class ToyCounter final : public Engine::Component {
protected:
    void OnEnable() override;
    void Update() override;

private:
    int _landed = -1;
    int _toys = -1;
};

class StarRating final : public Engine::Component {
protected:
    void OnEnable() override;
};

class DefeatReason final : public Engine::Component {
public:
    // Designer-set.
    std::string obstacleText = "An obstacle got you!";
    std::string emptyCartText = "The cart was empty!";

protected:
    void OnEnable() override;
};

}  // namespace Quorvale::Game::Score
