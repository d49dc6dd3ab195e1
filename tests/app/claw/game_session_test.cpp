// The game session's signals on a seeded run of the shipped game: the order
// they come in within a frame, how each level ended and why, and a tool
// that fails stopping the session at once. The run is the golden trace's
// (a clumsy bot, seed 1): two levels won, one lost with an empty basket,
// one lost on an obstacle. Each test opens a session of its own, in a
// process of its own as ctest runs them: the framework boots once per
// process for now.

#include "app/session/game_session.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/claw/autoplay_bot.hpp"
#include "app/claw/headless_platform.hpp"
#include "app/session/assets_folder.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/log.hpp"
#include "game/events/gameplay_started_event.hpp"

namespace {

// Writes down every signal; fails the session at `failAt` when set.
class SignalLog final : public Claw::SessionObserver {
public:
    void SessionStarting(Claw::GameSession& session) override { this->session = &session; }
    void EventEmitted(const Claw::EmittedEvent& event) override {
        playsStarted += event.Is<Quorvale::Game::Events::GameplayStartedEvent>();
        Note(0, "");
    }
    void LevelStarted(const Claw::LevelStart& start) override {
        started.push_back(start.level);
        Note(0, "");
    }
    void MenuShown(const std::optional<std::string>& menu) override {
        Note(1, "menu " + menu.value_or("none"));
    }
    void LevelEnded(const Claw::LevelEnd& end) override {
        ended.push_back(end.level + " " + (end.won ? "won " : "lost ") +
                        Claw::LevelEndCauseName(end.cause) + " " + std::to_string(end.toys));
        EXPECT_GT(end.seconds, 0.0) << ended.back();
        Note(2, "");
    }
    void CameraChanged(const std::string& camera) override { Note(3, "camera " + camera); }
    void FrameEnded(long long frame) override {
        lastFrame = frame;
        rank = -1;
        if (frame == failAt) {
            session->Fail(1, "the tool failed");
        }
    }

    // Signals of one frame come in rank order: during the frame (0), then
    // the menu (1), the level's end (2) and the camera (3).
    void Note(int signalRank, const std::string& what) {
        if (signalRank < rank) {
            outOfOrder.push_back(what + " at frame " + std::to_string(lastFrame + 1));
        }
        rank = signalRank;
    }

    Claw::GameSession* session = nullptr;
    long long failAt = -1, lastFrame = 0;
    int rank = -1, playsStarted = 0;
    std::vector<std::string> started, ended, outOfOrder;
};

Claw::SessionOptions SeededRun() {
    Claw::SessionOptions options;
    options.assets = Claw::FindAssets("", {});
    options.prefsStorage = [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); };
    options.analyticsFile = "/dev/null";
    options.seed = 1;
    options.fixedStep = 1.0f / 60.0f;
    options.pointer = std::make_shared<Claw::AutoplayBot>(
        1, Claw::BotSkill{.reactionDelay = 0.5f, .aimNoise = 1.6f});
    return options;
}

class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() { Engine::Log::SetConsoleEnabled(false); }
    ~GameSessionTest() override { Engine::Log::SetConsoleEnabled(true); }

    Claw::HeadlessPlatform platform{false, false};
    Claw::GameSession session;
    SignalLog log;
};

TEST_F(GameSessionTest, TellsEachLevelsEndAndWhyInTheOrderOfAFrame) {
    session.Add(log);
    ASSERT_EQ(session.Open(SeededRun(), platform), 0) << session.Error();
    while (session.Tally().levelsEnded < 4 && session.Frame() < 20000 && session.Step()) {
    }
    const Claw::SessionResult result = session.Close();
    EXPECT_EQ(result.exitCode, 0) << session.Error();
    EXPECT_EQ(log.ended,
              (std::vector<std::string>{"Level_0 won finish 1", "Level_1 won finish 1",
                                        "Level_2 lost emptyBasket 0", "Level_2 lost obstacle 0"}));
    EXPECT_EQ(log.started, (std::vector<std::string>{"Level_0", "Level_1", "Level_2", "Level_2"}));
    EXPECT_EQ(log.playsStarted, 4) << "one start per play, from the game's own event";
    EXPECT_TRUE(log.outOfOrder.empty()) << log.outOfOrder.front();
    EXPECT_EQ(result.won, 2);
    EXPECT_EQ(result.lost, 2);
    ASSERT_TRUE(result.lastEnd);
    EXPECT_EQ(result.lastEnd->cause, Claw::LevelEndCause::Obstacle);
}

TEST_F(GameSessionTest, AToolThatFailsStopsTheSessionAfterItsFrameAndTheToolsAfterItHearNothing) {
    SignalLog after;
    log.failAt = 30;
    session.Add(log);
    session.Add(after);
    std::vector<std::string> said;
    session.onFailure = [&said](const std::string& message) { said.push_back(message); };
    ASSERT_EQ(session.Open(SeededRun(), platform), 0);
    long long steps = 0;
    while (steps < 100 && session.Step()) {
        ++steps;
    }
    EXPECT_EQ(session.Frame(), 30);
    EXPECT_EQ(after.lastFrame, 29) << "the frame it failed in goes no further down the list";
    EXPECT_FALSE(session.Step()) << "a stopped session stays stopped";
    EXPECT_EQ(session.Close().exitCode, 1);
    EXPECT_EQ(said, (std::vector<std::string>{"the tool failed"}));
}

}  // namespace
