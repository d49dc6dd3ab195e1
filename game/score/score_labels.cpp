/*
 * Each label pulls its values from the current LevelScore and writes them into the UiText on its
 * own object. ToyCounter polls every frame, while the other two write once when enabled, so the
 * score must be settled before their card is shown. Without a current score or a text, a label
 * leaves things as they are.
 */
#include "game/score/score_labels.hpp"

#include <fmt/format.h>

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_text.hpp"
#include "game/score/level_score.hpp"

namespace Quorvale::Game::Score {

void ToyCounter::OnEnable() {
    Update();  // a counter shown again never draws the count it had when hidden
}

void ToyCounter::Update() {
    const LevelScore* score = LevelScore::Current();
    if (score == nullptr) {
        return;
    }
    const int landed = score->ToysLanded();
    const int toys = score->ToysInLevel();
    if (landed == _landed && toys == _toys) {
        return;  // most frames: the label already says it
    }
    Engine::UiText* text = GetComponent<Engine::UiText>();
    if (text == nullptr) {
        return;
    }
    // Remembered only once there is a text to write to, so a missing UiText is looked for again
    // next frame. Both start at -1, which no real count equals, so even 0/0 is written the first
    // time.
    _landed = landed;
    _toys = toys;
    text->text = fmt::format("{0}/{1}", landed, toys);
}

void StarRating::OnEnable() {
    const LevelScore* score = LevelScore::Current();
    Engine::UiText* text = GetComponent<Engine::UiText>();
    if (score == nullptr || text == nullptr) {
        return;
    }
    const int earned = score->Stars(), most = score->MostStars();
    std::string stars;
    // With 2 stars earned of 3, this gives two filled stars and then an empty one.
    for (int i = 0; i < most; ++i) {
        stars += i < earned ? "\u2605" : "\u2606";
    }
    text->text = stars;
}

void DefeatReason::OnEnable() {
    const LevelScore* score = LevelScore::Current();
    Engine::UiText* text = GetComponent<Engine::UiText>();
    if (score == nullptr || text == nullptr) {
        return;
    }
    text->text = score->HitObstacle() ? obstacleText : emptyCartText;
}

}  // namespace Quorvale::Game::Score

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Score::ToyCounter);
ENGINE_REGISTER_COMPONENT(Quorvale::Game::Score::StarRating);
ENGINE_REGISTER_COMPONENT(Quorvale::Game::Score::DefeatReason,
                          field("obstacleText", &Quorvale::Game::Score::DefeatReason::obstacleText),
                          field("emptyCartText",
                                &Quorvale::Game::Score::DefeatReason::emptyCartText));
