// The level's score: the stars a share of the toys earns, the toys counted
// when the level begins, why a level was lost, and the labels that show it.

#include "game/score/level_score.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/presentation/ui_text.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/score/score_labels.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using Quorvale::Game::Score::DefeatReason;
using Quorvale::Game::Score::LevelScore;
using Quorvale::Game::Score::StarRating;
using Quorvale::Game::Score::ToyCounter;

TEST(LevelScoreStars, OneStarForEachShareReached) {
    struct Case {
        int landed, toys;
        std::vector<float> shares;
        int stars;
    };
    // A star is earned for each share that landed over toys reaches: 8 of 10 is 0.8 and misses
    // 0.85, 9 of 10 passes it. The 2 of 3 case would fail with a double quotient, because the
    // float nearest two thirds lies slightly above it. Without toys the result must be 0, whatever
    // a division by zero would give.
    const std::vector<Case> cases = {
        {0, 10, {0.0f, 0.5f, 0.85f}, 0},  // an empty cart earns nothing, even at share 0
        {1, 10, {0.0f, 0.5f, 0.85f}, 1},
        {4, 10, {0.0f, 0.5f, 0.85f}, 1},
        {5, 10, {0.0f, 0.5f, 0.85f}, 2},  // exactly half reaches the half
        {8, 10, {0.0f, 0.5f, 0.85f}, 2},
        {9, 10, {0.0f, 0.5f, 0.85f}, 3},
        {10, 10, {0.0f, 0.5f, 0.85f}, 3},
        {12, 10, {0.0f, 0.5f, 0.85f}, 3},
        {2, 3, {0.0f, 0.66666667f, 1.0f}, 2},  // two thirds, as a float, still reach it
        {3, 3, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, 5},
        {1, 0, {0.0f}, 0},  // a level without toys
        {3, 10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.landed) + " of " + std::to_string(c.toys));
        EXPECT_EQ(LevelScore::StarsFor(c.landed, c.toys, c.shares), c.stars);
    }
}

class LevelScoreTest : public GameTest {
protected:
    LevelScoreTest() {
        for (int i = 0; i < 4; ++i) {
            Engine::CreateObject("Toy").SetTag("Toy");
        }
        // Not tagged as a toy, so the expected total stays 4 with this one in the scene.
        Engine::CreateObject("Pole").SetTag("Obstacle");
        score = &Engine::CreateObject("Flow").AddComponent<LevelScore>();
    }

    // The object stays inactive until its text and label are in place, so the authored text is
    // already there when a test activates the label.
    template <class Label>
    Engine::UiText& LabelWith(const std::string& authored) {
        Engine::SceneObject& object = Engine::CreateObject("Label");
        object.SetActive(false);
        auto& text = object.AddComponent<Engine::UiText>();
        text.text = authored;
        object.AddComponent<Label>();
        return text;
    }

    // Owned by its object in the scene, so it dangles once a test destroys that object.
    LevelScore* score;
};

TEST_F(LevelScoreTest, CountsTheLevelsToysAndShowsThemOnTheCounter) {
    Engine::UiText& counter = LabelWith<ToyCounter>("");
    counter.Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(LevelScore::Current(), score);
    EXPECT_EQ(score->ToysInLevel(), 4);
    EXPECT_EQ(score->ToysLanded(), 0) << "without a cart nothing lands";
    EXPECT_EQ(counter.text, "0/4");
}

// No frame runs between activating a label and reading it, so each label must write its text
// during SetActive.
TEST_F(LevelScoreTest, TheCardsSayWhyTheLevelWasLostAndHowManyStarsItEarned) {
    Frames(1);
    Engine::UiText& stars = LabelWith<StarRating>("\u2605\u2605\u2605");
    Engine::UiText& reason = LabelWith<DefeatReason>("Give it another go!");
    stars.Owner().SetActive(true);
    EXPECT_EQ(stars.text, "\u2606\u2606\u2606") << "an empty star for each missed";

    reason.Owner().SetActive(true);
    EXPECT_EQ(reason.text, "The cart was empty!");
    reason.Owner().SetActive(false);
    // Sent while the label is hidden and nothing has landed: on the next activation the obstacle
    // has to win over the empty cart.
    Emit(Quorvale::Game::Events::HitObstacleEvent{});
    EXPECT_TRUE(score->HitObstacle());
    reason.Owner().SetActive(true);
    EXPECT_EQ(reason.text, "An obstacle got you!");
}

TEST_F(LevelScoreTest, WithoutALevelTheLabelsKeepTheirAuthoredText) {
    // A frame passes before Current() is asked, and the label is made only after the level is
    // gone.
    Engine::Destroy(&score->Owner());
    Frames(1);
    EXPECT_EQ(LevelScore::Current(), nullptr);
    Engine::UiText& stars = LabelWith<StarRating>("\u2605\u2605\u2605");
    stars.Owner().SetActive(true);
    EXPECT_EQ(stars.text, "\u2605\u2605\u2605");
}

}  // namespace
