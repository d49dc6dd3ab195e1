// The claw game played headless through its executable, as a player's
// session would go: scripted pointer input (or the autoplay bot) on a fixed
// step, and checks of what the trace says the player saw. The levels are
// the shipped assets, or small test levels (tests/data/claw_levels) put in
// the place of the shipped level list in a copy of the assets folder.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/claw_run_fixture.hpp"
#include "support/case_name.hpp"

namespace {

// A tap on the main menu at 3 s, then a dive held from 3.05 s to 4.3 s: in
// the test levels it reaches what lies under the gripper's first dive.
constexpr const char* TapAndDive = "3.0 down 270 600\n3.02 up\n3.05 down\n4.3 up\n";
// The centre of the defeat and victory screens' buttons on a 540 x 960
// screen (menus/die_screen.json, menus/win_screen.json).
constexpr const char* ButtonCentre = "270 728";

// Only the tap's release at 3.02 s is expected to start play. The console's default output leaves
// out the entries checked here, so the run asks for --log info.
TEST_F(ClawScenarioTest, BootsShowsLevelOneAndTheFirstTapStartsTheRun) {
    const RunResult run = Run(Assets({"test_grab.json"}) + " --log info --seconds 4 --input \"" +
                              Timeline("3.0 down 270 600\n3.02 up\n").string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each text is looked for anywhere in the output, so one without its "[info]" tag matches too,
    // and the order in which they were printed is not checked.
    for (const char* line :
         {"[info] LevelServiceLocator: Registering level loader (SceneLevelLoader)",
          "SceneLevelLoader: Loading levels/test_grab.json",
          "EventBus<LevelLoadCompletedEvent>: Emitting to",
          "{\"report\":\"level_started\",\"level\":\"Level_0\"}"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    // First gives an empty optional when no record matches. The ASSERT after each lookup ends the
    // test there, because dereferencing an empty optional is undefined behaviour.
    const auto loaded = run.First("event", "type", "LevelLoadCompletedEvent");
    ASSERT_TRUE(loaded);
    const auto label = run.First("ui", "text", "LEVEL 1");
    ASSERT_TRUE(label);
    EXPECT_EQ((*label)["object"], "LevelLabel");
    // The label may change in the frame of the load or in a later one. An earlier frame would mean
    // it showed a level that was not there yet.
    EXPECT_GE((*label)["frame"], (*loaded)["frame"]) << "the label shows the level once loaded";
    EXPECT_TRUE(run.First("menu", "shown", "MainMenu"));

    const auto started = run.First("event", "type", "GameplayStartedEvent");
    const auto gameMenu = run.First("menu", "shown", "GameMenu");
    ASSERT_TRUE(started && gameMenu);
    EXPECT_EQ((*started)["frame"], (*gameMenu)["frame"]) << "one tap hides the menu and starts";
    // Events land on whole steps of 1/60 s, so the time is allowed two steps either way: about
    // 2.987 s to 3.053 s for a release at 3.02 s.
    EXPECT_NEAR((*started)["t"].get<double>(), 3.02, 2 * Frame);
}

// Two taps, one on the switch and one on open screen a second later, tell a tap the switch
// consumed from one that also reached the start of the level.
TEST_F(ClawScenarioTest, ATapOnTheSoundSwitchIsNotTheTapThatStartsTheLevel) {
    // The switch sits at the main menu's top right (menus/main_menu.json).
    const RunResult run =
        Run(Assets({"test_grab.json"}) + " --seconds 4 --input \"" +
            Timeline("2.5 down 464 66\n2.52 up\n3.5 down 270 600\n3.52 up\n").string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto off = run.First("ui", "text", "SOUND OFF");
    ASSERT_TRUE(off) << "the switch took the tap";
    EXPECT_NEAR((*off)["t"].get<double>(), 2.52, 2 * Frame);
    // First returns the earliest start in the trace. Had the tap on the switch started the level
    // as well, this record would lie near 2.52 s and miss 3.52 s by a whole second.
    const auto started = run.First("event", "type", "GameplayStartedEvent");
    ASSERT_TRUE(started);
    EXPECT_NEAR((*started)["t"].get<double>(), 3.52, 2 * Frame) << "only the second tap starts";
}

// The run has no time limit and ends once one level has ended. The hold from 3.05 s to 4.3 s is
// the dive that brings the gripper to the toy, so moving the toy in the test level means timing
// this input anew.
TEST_F(ClawScenarioTest, AGrabbedToyRidesUpLandsInTheBasketAndTheFinishOpensTheVictory) {
    const RunResult run = Run(Assets({"test_grab.json"}) + " --levels 1 --input \"" +
                              Timeline(TapAndDive).string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto grab = run.First("event", "type", "ToyCollectedEvent");
    ASSERT_TRUE(grab);
    // The grab's time is passed as the lower bound, and First takes only records strictly later
    // than it. A rise that came before the grab therefore cannot be measured by mistake.
    const auto up = run.First("event", "type", "GripperWentUpEvent", (*grab)["t"]);
    ASSERT_TRUE(up);
    EXPECT_NEAR((*up)["t"].get<double>() - (*grab)["t"].get<double>(), 0.5, 2 * Frame)
        << "the gripper shoots back up in half a second";
    const auto finish = run.First("event", "type", "HitFinishEvent");
    const auto win = run.First("menu", "shown", "WinScreen");
    ASSERT_TRUE(finish && win);
    // The camera must switch in the very frame of the finish, while the victory screen waits. Here
    // value() throws if the camera never went live, which fails the test instead of reading an
    // empty optional.
    EXPECT_EQ(run.First("camera", "live", "FinishCamera").value()["frame"], (*finish)["frame"]);
    // One toy: confetti and the victory screen 0.4 x (1 - 1) + 1.5 s after the finish.
    EXPECT_NEAR((*win)["t"].get<double>() - (*finish)["t"].get<double>(), 1.5, Frame + 1e-6);
    // One level was asked for, so one level record is expected. The size is asserted first because
    // indexing an empty vector is undefined.
    const auto level = run.Kind("level");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0]["result"], "won");
    EXPECT_EQ(level[0]["toys"], 1) << "the toy is in the basket";
}

// The second level in the list is never meant to load. It is there so that going on to the next
// level by mistake would report Level_1, where a reload reports Level_0 a second time.
TEST_F(ClawScenarioTest, AnObstacleOpensTheDefeatAtOnceAndTryAgainReloadsTheSameLevel) {
    // The button is pressed at 6.0 s and released at 6.05 s, well after the dive has ended at 4.3
    // s. The run stops at 7 s, which leaves about a second for the reload and the main menu.
    const std::string input = std::string(TapAndDive) + "6.0 down " + ButtonCentre + "\n6.05 up\n";
    const RunResult run = Run(Assets({"test_obstacle.json", "test_grab.json"}) +
                              " --seconds 7 --input \"" + Timeline(input).string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto hit = run.First("event", "type", "HitObstacleEvent");
    const auto die = run.First("menu", "shown", "DieScreen");
    ASSERT_TRUE(hit && die);
    EXPECT_EQ((*hit)["frame"], (*die)["frame"]) << "the defeat screen opens in the same frame";
    EXPECT_FALSE(run.First("event", "type", "HitFinishEvent"));
    const auto lost = run.Kind("level");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0]["result"], "lost");

    // TRY AGAIN: the same level again, reported again, the label unchanged.
    const auto reload = run.First("event", "type", "LevelLoadCompletedEvent", 5.9);
    // The search starts at 5.9 s, just before the press at 6.0 s, so the load at start-up cannot
    // pass for the reload. The menu and start checks below use the same bound.
    ASSERT_TRUE(reload) << "TRY AGAIN reloads";
    EXPECT_EQ(run.Count("sdk", "level", "Level_0"), 2);
    EXPECT_EQ(run.Count("sdk", "level", "Level_1"), 0);
    // One record for the whole run means that the reload brought no second label text.
    EXPECT_EQ(run.Count("ui", "object", "LevelLabel"), 1) << "still LEVEL 1";
    EXPECT_TRUE(run.First("menu", "shown", "MainMenu", 5.9)) << "then the main menu";
    EXPECT_FALSE(run.First("event", "type", "GameplayStartedEvent", 5.9))
        << "the release on the button is not also the tap that starts the level";
}

// The only input is the tap that starts the run. Nothing is held afterwards, so the gripper makes
// no dive and reaches the finish with no toys.
TEST_F(ClawScenarioTest, AnEmptyBasketAtTheFinishOpensTheDefeat) {
    const RunResult run = Run(Assets({"test_empty.json"}) + " --levels 1 --input \"" +
                              Timeline("3.0 down 270 600\n3.02 up\n").string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto finish = run.First("event", "type", "HitFinishEvent");
    const auto die = run.First("menu", "shown", "DieScreen");
    ASSERT_TRUE(finish && die);
    // An empty basket gets its screen in the frame of the finish, unlike a win, whose screen comes
    // 1.5 s later with one toy.
    EXPECT_EQ((*finish)["frame"], (*die)["frame"]);
    EXPECT_TRUE(run.First("camera", "live", "FinishCamera")) << "the camera still switches";
    EXPECT_FALSE(run.First("menu", "shown", "WinScreen"));
    // Here at(0) throws if no level record was written, so a missing record fails the test
    // cleanly.
    EXPECT_EQ(run.Kind("level").at(0)["toys"], 0);
}

// The same file stands in the list twice, which makes two levels. The third level played wraps
// round to the first entry, so the reports go 0, 1, 0 while the label goes on to LEVEL 3.
TEST_F(ClawScenarioTest, NextLevelLoadsTheNextAndTheLabelCountsOnPastTheLastLevel) {
    const RunResult run =
        Run(Assets({"test_toys.json", "test_toys.json"}) + " --autoplay --seed 3 --levels 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> labels, reports;
    for (const json& r : run.Kind("ui")) {
        // Other objects write ui records too, so only those of the level label are kept, in the
        // order of the trace.
        if (r["object"] == "LevelLabel") {
            labels.push_back(r["text"]);
        }
    }
    for (const json& r : run.Kind("sdk")) {
        reports.push_back(r["level"]);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"LEVEL 1", "LEVEL 2", "LEVEL 3"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"Level_0", "Level_1", "Level_0"}))
        << "one level-started report per completed load";
    // The analytics file holds the same reports, one JSON line each.
    std::istringstream lines(ReadFile(Analytics()));
    // Lines are gathered in file order and compared as a whole list, so an extra, missing or
    // swapped report fails. A line that is not JSON, or has no text under "level", throws.
    std::vector<std::string> recorded;
    for (std::string line; std::getline(lines, line);) {
        recorded.push_back(json::parse(line)["level"]);
    }
    EXPECT_EQ(recorded, reports);
}

// The keys are spaced half a second or more apart, so each one's effect can be told by its time.
// Screens and levels are driven by the keys alone here, with no pointer input.
TEST_F(ClawScenarioTest, TheTestPanelKeysDriveTheLevelsAndTheScreens) {
    // 4: the victory screen 0.2 s later; 5: the defeat screen over it;
    // 2: the next level; 3: a reload; 1: every preference deleted.
    const RunResult run =
        Run(Assets({"test_grab.json", "test_empty.json"}) + " --log info --seconds 6 --input \"" +
            Timeline("2.5 key 4\n3.0 key 5\n3.5 key 2\n4.5 key 3\n5.5 key 1\n").string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line :
         {"Win Button Pressed", "Die Button Pressed", "Next Level Button Pressed",
          "Restart Level Button Pressed", "Deleted every stored preference"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
    const auto win = run.First("menu", "shown", "WinScreen");
    ASSERT_TRUE(win);
    EXPECT_NEAR((*win)["t"].get<double>(), 2.5 + 0.2, 2 * Frame);
    // The bound of 2.9 s lies between the victory screen at about 2.7 s and the key at 3.0 s, so
    // only a defeat screen brought by that key counts.
    EXPECT_TRUE(run.First("menu", "shown", "DieScreen", 2.9));
    std::vector<std::string> reports;
    for (const json& r : run.Kind("sdk")) {
        reports.push_back(r["level"]);
    }
    // The first report is the start-up load, the second the next level, and the third the reload
    // of that same level. Deleting the preferences at 5.5 s adds none.
    EXPECT_EQ(reports, (std::vector<std::string>{"Level_0", "Level_1", "Level_1"}));
}

TEST_F(ClawScenarioTest, TheSameSeedAndInputGiveTheSameTraceByteForByte) {
    // The assets are copied once and shared by both runs. The runs also share the test's
    // preferences and analytics files, so the second starts with what the first left there and
    // must still give the same trace.
    const std::string assets = Assets({"test_toys.json", "test_obstacle.json"});
    const RunResult first = Run(assets + " --autoplay --seed 7 --seconds 30");
    const RunResult second = Run(assets + " --autoplay --seed 7 --seconds 30");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // ReadFile returns an empty string for a file it cannot open, so two absent traces would
    // compare equal. This makes sure that there is something to compare.
    ASSERT_FALSE(first.trace.empty());
    // Run numbers its trace files from a counter that Timeline also advances. With two runs and no
    // timeline they are 1 and 2; a Timeline call before them would shift both names.
    EXPECT_EQ(ReadFile(Dir() / "trace1.jsonl"), ReadFile(Dir() / "trace2.jsonl"));
}

// Without an --assets option the game plays its shipped levels. The number 8 stands in the
// arguments, in the size check and in the summary line, and the three must change together.
TEST_F(ClawScenarioTest, TheBotWinsEveryShippedLevelWithinAMinute) {
    const RunResult run = Run("--autoplay --seed 1 --levels 8");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto levels = run.Kind("level");
    ASSERT_EQ(levels.size(), 8u);
    double startedAt = 0.0;
    std::size_t ended = 0;
    // The records are walked in trace order, so startedAt holds the latest start when a level
    // ends. Time spent in menus between levels thus stays out of the 60 s, which are counted per
    // level.
    for (const json& r : run.trace) {
        if (r["kind"] == "event" && r["type"] == "GameplayStartedEvent") {
            startedAt = r["t"];
        } else if (r["kind"] == "level") {
            EXPECT_EQ(r["result"], "won") << r.dump();
            // The count of levels ended so far is also the expected index: the first record must
            // be Level_0 and the eighth Level_7. It is raised only after the checks.
            EXPECT_EQ(r["level"], "Level_" + std::to_string(ended)) << "in database order";
            EXPECT_LE(r["t"].get<double>() - startedAt, 60.0) << r.dump();
            EXPECT_GT(r["toys"], 0);
            ++ended;
        }
    }
    EXPECT_NE(run.out.find("claw: 8 levels won, 0 lost"), std::string::npos) << run.out;
}

// Compares the object counts taken at each level's end over a long run: objects left behind by a
// level would make the count outside the levels grow from one ending to the next.
TEST_F(ClawScenarioTest, EveryLevelEndLeavesTheGameOutsideTheLevelAtOneObjectCount) {
    // A clumsy bot loses some levels on the way; the last five come after
    // every shipped level has ended once.
    const std::size_t shipped =
        json::parse(ReadFile(fs::path(CLAW_SOURCE_DIR) / "assets/modules/level_database.json"),
                    nullptr, true, true)["levels"]
            .size();
    // A lost level counts as an ending too. With five endings more than there are levels, at most
    // five can be repeats if each level is still to be met once, as the end of the test demands.
    const RunResult run = Run("--autoplay --seed 1 --bot-skill 0.3,1.5 --levels " +
                              std::to_string(shipped + 5) + " --trace-memory");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto levels = run.Kind("level");
    ASSERT_EQ(levels.size(), shipped + 5);
    // The live objects outside the level's own scene, less the cached assets
    // and the next level built ahead.
    const auto outside = [](const json& r) {
        // For example, 500 objects less 300 of the level, 80 assets and 70 prepared leave 50
        // outside. The counts are read as signed numbers, so a wrong sum shows as negative instead
        // of wrapping round.
        return r["objects"].get<long long>() - r["levelObjects"].get<long long>() -
               r["assets"].get<long long>() - r["preparedObjects"].get<long long>();
    };
    std::set<std::string> results, played;
    // Keyed by level and result together, such as "Level_2 won", since the same level can hold a
    // different number of objects when it is lost than when it is won.
    std::map<std::string, json> levelObjectsOf;
    std::optional<json> assetsOnceAllPlayed;
    for (const json& r : levels) {
        // The type is checked before outside() reads the count, because get throws on a value that
        // is not a number, and the message here prints the whole record.
        ASSERT_TRUE(r["levelObjects"].is_number()) << r.dump();
        EXPECT_EQ(outside(r), outside(levels[0])) << r.dump();
        const std::string play =
            r["level"].get<std::string>() + " " + r["result"].get<std::string>();
        // try_emplace stores the count the first time a level ends with a result and otherwise
        // leaves the stored one alone. The first ending compares with itself, and each later one
        // with the first.
        EXPECT_EQ(r["levelObjects"],
                  levelObjectsOf.try_emplace(play, r["levelObjects"]).first->second)
            << "the level's own scene holds what it held the last time, " << play;
        EXPECT_GT(r["residentKb"].get<long long>(), 0) << r.dump();
        results.insert(r["result"].get<std::string>());
        played.insert(r["level"].get<std::string>());
        // Taken once, at the ending that completes the set of levels. Until then the cache may
        // still grow, as a level not met before can bring new assets.
        if (played.size() == shipped && !assetsOnceAllPlayed) {
            assetsOnceAllPlayed = r["assets"];
        }
    }
    // Both results must occur, which rests on the seed and the bot's skill given above. A change
    // to either, or to the levels, may leave the run without a loss.
    EXPECT_EQ(results, (std::set<std::string>{"lost", "won"})) << "both screens are met";
    ASSERT_TRUE(assetsOnceAllPlayed) << "every shipped level ends once";
    EXPECT_EQ(levels.back()["assets"], *assetsOnceAllPlayed) << "nothing new to cache after that";
}

struct BadInput {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Run puts these after its own --prefs, --analytics and --trace, so a case that names one of
    // those options gives it a second time, and the message is expected to speak of the later one.
    const char* arguments;
    // A part of the error output is enough, so a case can leave out wording that it does not care
    // about.
    const char* message;
};

// The fixture already derives from the plain Test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ClawBadInputTest : public ClawScenarioTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ClawBadInputTest, EndsWithOneMessageAndExitCodeTwo) {
    const RunResult run = Run(GetParam().arguments);
    // Run gives -1 when the shell itself did not exit normally, and a shell reports a crashed
    // program as 128 or more, so a crash cannot pass for the refusal expected here.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// The system paths are picked to get past one check and fail at the next: /nonexistent is absent,
// /dev/null exists but is no folder, and /proc is a folder without a build list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClawBadInputTest,
    ::testing::Values(
        BadInput{"UnknownOption", "--bogus", "claw: unknown option or argument \"--bogus\""},
        BadInput{"BadNumber", "--frames many", "--frames takes a whole number from 1 to"},
        BadInput{"NegativeStep", "--fixed-dt -1", "--fixed-dt takes seconds above 0"},
        BadInput{"MissingAssets", "--assets /nonexistent/assets", "does not exist"},
        BadInput{"AssetsThatAreNoFolder", "--assets /dev/null",
                 "claw: the assets folder \"/dev/null\" is not a folder."},
        BadInput{"AssetsWithoutABuildList", "--assets /proc",
                 "claw: the assets folder \"/proc\" holds no build_list.json"},
        BadInput{"MissingTimeline", "--input /nonexistent/t.txt", "/nonexistent/t.txt"},
        BadInput{"BadTimeline", "--input /dev/null --autoplay", "give one of them"},
        // With the system's reason: /proc takes no new folders, not even from root.
        BadInput{"UnwritableScreenshots", "--screenshot-dir /proc/claw",
                 "claw: --screenshot-dir: the folder \"/proc/claw\" cannot be created: No such "
                 "file or directory."},
        BadInput{"UnwritableTrace", "--trace /nonexistent/trace.jsonl", "the trace file"},
        BadInput{"UnwritableAnalytics", "--analytics /nonexistent/analytics.jsonl",
                 "claw: the analytics file \"/nonexistent/analytics.jsonl\" cannot be written: No "
                 "such file or directory."},
        BadInput{"ReportWithInput", "--report /nonexistent/report --input /dev/null",
                 "--report plays its own runs: leave out --input"},
        BadInput{"UnwritableReport", "--report /proc/claw-report", "--report: the folder"},
        BadInput{"ReportWithStartupReport", "--report /nonexistent/report --startup-report",
                 "--report plays its own runs: leave out --startup-report"},
        BadInput{"RecordWhileWatching", "--record /dev/null --watch", "give one of them"},
        BadInput{"BadBotSkill", "--bot-skill fast", "--bot-skill takes sharp, casual, clumsy"},
        BadInput{"BadSafeInsets", "--safe-insets 40,0,20",
                 "--safe-insets takes four whole numbers"}),
    [](const ::testing::TestParamInfo<BadInput>& c) { return std::string(c.param.name); });

// docs/game.md: a write that fails during the run exits with 1, not as bad input.
TEST_F(ClawScenarioTest, AFullDiskUnderTheAnalyticsEndsTheRunWithExitCodeOne) {
    // /dev/full opens like a normal file and refuses each write for lack of space. The failure
    // therefore comes during the run, where the /nonexistent case above fails before it and exits
    // with 2.
    const RunResult run = Run("--autoplay --seed 1 --levels 1 --analytics /dev/full");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("claw: /dev/full: cannot be written: No space left on device"),
              std::string::npos)
        << run.err;
}

TEST_F(ClawScenarioTest, AScreenshotOnAFullDiskSaysWhyAndEndsTheRunWithExitCodeOne) {
    const fs::path shots = Dir() / "shots";
    // The folder is made first so that a link can wait in it under the name of the screenshot of
    // frame 2. The game opens that name and ends up writing to the full device.
    fs::create_directories(shots);
    // Writes into /dev/full fail as on a full disk.
    fs::create_symlink("/dev/full", shots / "frame_00002.png");
    // The wrapper goes straight before the executable in the shell command, which makes it an
    // environment setting for this run alone. It is the third parameter, so headless has to be
    // spelled out.
    const RunResult run =
        Run("--frames 4 --screenshot-every 2 --screenshot-dir \"" + shots.string() + "\"", true,
            DrawingRun);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("claw: the screenshot \"" + (shots / "frame_00002.png").string() +
                           "\" cannot be written: No space left on device."),
              std::string::npos)
        << run.err;  // Said once, by the game: the PNG library prints nothing of its own.
    EXPECT_EQ(run.err.find("libpng"), std::string::npos) << run.err;
}

TEST_F(ClawScenarioTest, ADamagedLevelDatabaseIsNamedWithThePlaceInIt) {
    const fs::path assets = TestAssets({"test_grab.json"});
    // Overwrites the list that TestAssets has just written, so it must come after that call. The
    // unnamed stream closes at the end of the statement, and the file is complete before the game
    // reads it.
    std::ofstream(assets / "modules/level_database.json")
        << R"({"$type": "SceneLevelDatabase", "levels": [12]})";
    const RunResult run = Run("--seconds 3 --assets \"" + assets.string() + "\"");
    EXPECT_EQ(run.exitCode, 2);
    // The place is a JSON pointer: the number 12 stands where a level is expected, as entry 0 of
    // "levels".
    EXPECT_NE(run.err.find("modules/level_database.json at /levels/0"), std::string::npos)
        << run.err << run.out;
}

// The build list's first scene must place a SplashScreenController; one that
// a template brings, under a child, counts as well as one written in the scene.
TEST_F(ClawScenarioTest, ASplashSceneWhoseControllerATemplatePlacesOpensTheGame) {
    const fs::path assets = TestAssets({"test_grab.json"});
    const fs::path splash = assets / "scenes/splash.json";
    // Starts from the shipped scene, not a made-up one, and parses it with comments allowed. The
    // rewrite relies on the first object being the one to keep in the scene.
    json objects = json::parse(ReadFile(splash), nullptr, true, true).at("objects");
    // Everything but the camera (the controller and the logo it fades) moves
    // into one template, which a child of the scene's one other object places.
    json screen = {{"name", "Splash screen"}, {"children", json::array()}};
    for (std::size_t i = 1; i < objects.size(); ++i) {
        screen["children"].push_back(objects[i]);
    }
    std::ofstream(assets / "templates/splash_screen.json") << screen.dump(2);
    // The JSON library reads a list of pairs that begin with a string as an object and other lists
    // as arrays. The extra pair of braces makes "children" an array holding one object.
    const json holder = {
        {"name", "Holder"},
        {"children", {{{"name", "Splash"}, {"template", "templates/splash_screen.json"}}}}};
    std::ofstream(splash) << json{{"objects", {objects[0], holder}}}.dump(2);

    const RunResult run = Run("--seconds 3 --assets \"" + assets.string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.First("menu", "shown", "MainMenu")) << "the splash loaded the game scene";
}

// What a person at a terminal sees of a run: by default the levels' results
// and the run's summary only; more with --log; everything in --log-file.
struct ConsoleCase {
    const char* name;
    // Placed between the fixed arguments and --log-file; an empty string leaves the console at its
    // default level.
    const char* options;
    // Every line of the console's standard output starts with one of these.
    std::vector<std::string> linesStartWith;
    // Lines that must be there, on the console and in the log file.
    std::vector<std::string> shown, logged;
};

class ClawConsoleTest : public ClawScenarioTest,
                        public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(ClawConsoleTest, ShowsTheRunAtTheAskedLevel) {
    const ConsoleCase& c = GetParam();
    const fs::path logFile = Dir() / "run.log";
    const RunResult run = Run(std::string("--autoplay --seed 1 --levels 1 ") + c.options +
                              " --log-file \"" + logFile.string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A run that goes well writes nothing to the error output, whatever the log level.
    EXPECT_EQ(run.err, "");
    std::istringstream out(run.out);
    // A set keeps neither order nor repeats, so the checks below ask only whether a line was
    // printed at all.
    std::set<std::string> lines;
    for (std::string line; std::getline(out, line);) {
        lines.insert(line);
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. An empty line matches none of the prefixes and fails.
        EXPECT_TRUE(
            std::any_of(c.linesStartWith.begin(), c.linesStartWith.end(),
                        [&](const std::string& start) { return line.rfind(start, 0) == 0; }))
            << "\"" << line << "\" in\n"
            << run.out;
    }
    // These are compared as whole lines, unlike the prefixes above. The Warning case lists none,
    // so for the console it checks just that nothing unexpected appears.
    for (const std::string& line : c.shown) {
        EXPECT_TRUE(lines.count(line)) << line << " missing from\n" << run.out;
    }
    std::istringstream logged(ReadFile(logFile));
    std::set<std::string> loggedLines;
    for (std::string line; std::getline(logged, line);) {
        loggedLines.insert(line);
    }
    // The file is held to the same entries in all three cases, so the console's level must not
    // thin it out.
    for (const std::string& line : c.logged) {
        EXPECT_TRUE(loggedLines.count(line)) << line << " missing from the log file";
    }
}

// In the file the result carries a "[notice]" tag that the console leaves off. The listeners, toys
// and time are exact for seed 1 on the first shipped level, so a new listener or a change to the
// level or the bot means updating them here and in the cases below.
const std::vector<std::string> EveryEntry = {
    "[info] LevelServiceLocator: Registering level loader (SceneLevelLoader)",
    "[info] EventBus<LevelLoadCompletedEvent>: Emitting to 3 listeners",
    "[notice] Level 1 (Level_0) won with 3 toys at 26.6 s"};

// By default the allowed prefixes are the two complete lines, so any other entry fails. The Info
// case opens the console to tagged entries and then asks for two of them by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClawConsoleTest,
    ::testing::Values(
        ConsoleCase{"ByDefault",
                    "",
                    {"Level 1 (Level_0) won with 3 toys at 26.6 s", "claw: 1 level won, 0 lost"},
                    {"Level 1 (Level_0) won with 3 toys at 26.6 s"},
                    EveryEntry},
        ConsoleCase{"Warning", "--log warning", {"Level ", "claw: "}, {}, EveryEntry},
        // No blank line: an emit entry ends its own line.
        ConsoleCase{"Info",
                    "--log info",
                    {"[info] ", "Level ", "claw: "},
                    {"[info] EventBus<LevelLoadCompletedEvent>: Emitting to 3 listeners",
                     "[info] {\"report\":\"level_started\",\"level\":\"Level_0\"}",
                     "Level 1 (Level_0) won with 3 toys at 26.6 s"},
                    EveryEntry}),
    CaseName());

}  // namespace
