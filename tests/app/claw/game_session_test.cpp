// The game session's signals on seeded runs of small test levels
// (tests/data/claw_levels): the order they come in within a frame, how each
// level ended and why, and a tool that fails stopping the session at once.

#include "app/session/game_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/claw/autoplay_bot.hpp"
#include "app/session/assets_folder.hpp"
#include "app/session/headless_platform.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "engine/runtime/log.hpp"
#include "game/events/gameplay_started_event.hpp"
#include "support/temp_path.hpp"
#include "support/test_levels.hpp"

namespace {

// Writes down every signal; fails the session at `failAt` when set.
class SignalLog final : public Claw::SessionObserver {
public:
    // Kept so that FrameEnded can fail the session later; the log does not own it.
    void SessionStarting(Claw::GameSession& session) override { this->session = &session; }
    void EventEmitted(const Claw::EmittedEvent& event) override {
        // Adds 1 for a gameplay start and 0 for other events, which still take part in the order
        // check.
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
        // Makes the text that the cases list, such as "Level_0 won finish 5".
        ended.push_back(end.level + " " + (end.won ? "won " : "lost ") +
                        Claw::LevelEndCauseName(end.cause) + " " + std::to_string(end.toys));
        EXPECT_GT(end.seconds, 0.0) << ended.back();
        Note(2, "");
    }
    void CameraChanged(const std::string& camera) override { Note(3, "camera " + camera); }
    void FrameEnded(long long frame) override {
        lastFrame = frame;
        // The next frame starts below rank 0 again; otherwise its first event would seem late
        // after this frame's camera change.
        rank = -1;
        if (frame == failAt) {
            session->Fail(1, "the tool failed");
        }
    }

    // Signals of one frame come in rank order: during the frame (0), then
    // the menu (1), the level's end (2) and the camera (3).
    void Note(int signalRank, const std::string& what) {
        // Equal ranks are in order, so a frame may have many events. Ranks 0, 1, 0 record the last
        // one, as an event that came after the menu.
        if (signalRank < rank) {
            // lastFrame is the last frame that ended, so the one under way is one higher.
            outOfOrder.push_back(what + " at frame " + std::to_string(lastFrame + 1));
        }
        rank = signalRank;
    }

    Claw::GameSession* session = nullptr;
    // A failAt of -1 stands for no planned failure.
    long long failAt = -1, lastFrame = 0;
    int rank = -1, playsStarted = 0;
    std::vector<std::string> started, ended, outOfOrder;
};

namespace fs = std::filesystem;

// Fixes what could make two runs differ: the seed, the time step and the bot's own seed.
// Preferences live in memory and reports go to /dev/null, so no run sees what another one left.
Claw::SessionOptions SeededRun(const fs::path& assets) {
    Claw::SessionOptions options;
    options.assets = assets;
    options.prefsStorage = [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); };
    options.analyticsFile = "/dev/null";
    options.seed = 1;
    options.fixedStep = 1.0f / 60.0f;
    options.pointer = std::make_shared<Claw::AutoplayBot>(1);
    return options;
}

// Gives each test a folder of its own and silences the console log, which is switched on again at
// the end because the setting is shared by the whole program.
class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() : dir(UniqueTempPath("game_session")) {
        Engine::Log::SetConsoleEnabled(false);
        fs::create_directories(dir);
    }
    ~GameSessionTest() override {
        Engine::Log::SetConsoleEnabled(true);
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    // Declared before the session, so it is destroyed after the session that was opened on it.
    Claw::HeadlessPlatform platform{false, false};
    Claw::GameSession session;
    SignalLog log;
};

struct EndsCase {
    const char* name;
    std::vector<std::string> levels;
    std::vector<std::string> ended;  // "level result cause toys"
    const char* input = nullptr;     // a timeline for the pointer instead of the bot
};

// The fixture is already a Test, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class LevelEndsTest : public GameSessionTest, public ::testing::WithParamInterface<EndsCase> {};

// test_sure_win is won by the bot, test_empty lost at the finish with
// nothing in the basket (and played again); a dive held into test_obstacle's
// wall loses on it.
TEST_P(LevelEndsTest, TellsEachLevelsEndAndWhyInTheOrderOfAFrame) {
    const EndsCase& c = GetParam();
    session.Add(log);
    Claw::SessionOptions options = SeededRun(CopyAssetsWithTestLevels(dir, c.levels));
    if (c.input != nullptr) {
        auto timeline = std::make_shared<Engine::InputTimeline>();
        std::string error;
        ASSERT_TRUE(Engine::InputTimeline::Parse(c.input, *timeline, error)) << error;
        options.pointer = timeline;
    }
    ASSERT_EQ(session.Open(options, platform), 0) << session.Error();
    const int ends = static_cast<int>(c.ended.size());
    // Step comes last in the condition, so no frame runs once the wanted ends are in. The limit of
    // 20000 frames, about 333 seconds at 60 a second, makes a level that never ends fail the
    // checks below instead of hanging.
    while (session.Tally().levelsEnded < ends && session.Frame() < 20000 && session.Step()) {
    }
    const Claw::SessionResult result = session.Close();
    EXPECT_EQ(result.exitCode, 0) << session.Error();
    EXPECT_EQ(log.ended, c.ended);
    // The loop stops at the last end, before another play can start, so starts and ends match.
    EXPECT_EQ(static_cast<int>(log.started.size()), ends) << "one start per play";
    EXPECT_EQ(log.playsStarted, ends) << "from the game's own event";
    // The message is built only on failure, when the list has a first entry to show.
    EXPECT_TRUE(log.outOfOrder.empty()) << log.outOfOrder.front();
    EXPECT_EQ(result.won + result.lost, ends);
    ASSERT_TRUE(result.lastEnd);
    // The result handed back at the close must agree with the last end that was signalled.
    EXPECT_EQ(result.lastEnd->level + " " + (result.lastEnd->won ? "won " : "lost ") +
                  Claw::LevelEndCauseName(result.lastEnd->cause) + " " +
                  std::to_string(result.lastEnd->toys),
              c.ended.back());
}

// The first row has three ends from two files, because the lost Level_1 is played again. In the
// second, the timeline presses briefly from 3.0 to 3.02 and then holds from 3.05 to 4.3, a dive of
// 1.25 seconds.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEndsTest,
    ::testing::Values(EndsCase{"WonThenAnEmptyBasket",
                               {"test_sure_win.json", "test_empty.json"},
                               {"Level_0 won finish 5", "Level_1 lost emptyBasket 0",
                                "Level_1 lost emptyBasket 0"}},
                      EndsCase{"AnObstacle",
                               {"test_obstacle.json"},
                               {"Level_0 lost obstacle 0"},
                               "3.0 down 270 600\n3.02 up\n3.05 down\n4.3 up\n"}),
    [](const ::testing::TestParamInfo<EndsCase>& c) { return std::string(c.param.name); });

TEST_F(GameSessionTest, AToolThatFailsStopsTheSessionAfterItsFrameAndTheToolsAfterItHearNothing) {
    SignalLog after;
    log.failAt = 30;
    session.Add(log);
    // Added second, so each signal reaches it after the log that fails.
    session.Add(after);
    std::vector<std::string> said;
    session.onFailure = [&said](const std::string& message) { said.push_back(message); };
    ASSERT_EQ(
        session.Open(SeededRun(CopyAssetsWithTestLevels(dir, {"test_sure_win.json"})), platform),
        0);
    long long steps = 0;
    // The limit of 100 only keeps the test finite; the failure should end the loop at frame 30.
    while (steps < 100 && session.Step()) {
        ++steps;
    }
    EXPECT_EQ(session.Frame(), 30);
    EXPECT_EQ(after.lastFrame, 29) << "the frame it failed in goes no further down the list";
    EXPECT_FALSE(session.Step()) << "a stopped session stays stopped";
    EXPECT_EQ(session.Close().exitCode, 1);
    // One entry only: neither the extra Step nor Close reports the failure again.
    EXPECT_EQ(said, (std::vector<std::string>{"the tool failed"}));
}

}  // namespace
