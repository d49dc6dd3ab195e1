// The level designers' tools of the claw executable: the difficulty report,
// recorded play and its replay, live reload and the start-up report, each
// run as a designer would run it, checked through the files they write and
// the trace.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "app/claw_run_fixture.hpp"

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// game inherits the environment of the test.
extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizers = true;
#else
constexpr bool UnderSanitizers = false;
#endif
#else
constexpr bool UnderSanitizers = false;
#endif

// parse throws when the file is empty or not JSON, so a report that was not written properly fails
// the test here.
json ReadJson(const fs::path& path) {
    return json::parse(ReadFile(path));
}

// test_sure_win is won by the bot at every skill (every dive grabs a toy),
// test_empty by none (nothing to grab): the statistics are known exactly,
// whatever the seeds.
// The shipped levels rise in difficulty: a seeded report over all of them
// (six runs per level and skill) must flag no level as easier than the one
// before it, the sharp bot must win every run of every level, and the
// casual bot must win clearly less often over the last levels than over
// the first. A change of the levels or of the bot that breaks the curve
// shows here; tune the levels (scripts/lay_out_levels.py) until it holds.
TEST_F(ClawScenarioTest, TheShippedLevelsGetHarderFromTheFirstToTheLast) {
    if (UnderSanitizers) {
        GTEST_SKIP() << "540 plays take minutes under the sanitizers; the default build checks "
                        "the curve, which they do not change";
    }
    const fs::path report = Dir() / "report";
    const RunResult run = Run("--report \"" + report.string() + "\" --report-runs 6 --jobs 4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = ReadJson(report / "report.json");
    ASSERT_GE(r["levels"].size(), 30u);
    EXPECT_TRUE(r["flagged"].empty()) << r["flagged"].dump(1);
    std::vector<double> casual;
    for (const json& level : r["levels"]) {
        for (const json& skill : level["skills"]) {
            if (skill["skill"] == "sharp") {
                EXPECT_EQ(skill["winRate"], 1.0) << level["name"] << " is lost by the sharp bot";
            } else if (skill["skill"] == "casual") {
                casual.push_back(skill["winRate"].get<double>());
            }
        }
    }
    ASSERT_EQ(casual.size(), r["levels"].size());
    const std::size_t sixth = casual.size() / 6;
    double first = 0.0, last = 0.0;
    for (std::size_t i = 0; i < sixth; ++i) {
        first += casual[i] / static_cast<double>(sixth);
        last += casual[casual.size() - 1 - i] / static_cast<double>(sixth);
    }
    EXPECT_GE(first - last, 0.15) << "the casual bot wins " << first << " of the first levels and "
                                  << last << " of the last";
}

// test_sure_win is won by the bot at every skill (every dive grabs a toy),
// test_empty by none (nothing to grab): the statistics are known exactly,
// whatever the seeds.
TEST_F(ClawScenarioTest, TheReportCountsWinsAndEndsPerSkillAndFlagsALevelEasierThanTheOneBefore) {
    // The level nobody wins comes first, so the win rate climbs from 0 to 1 between neighbours,
    // and that climb is what flags the second level.
    const fs::path report = Dir() / "report";
    const RunResult run = Run(Assets({"test_empty.json", "test_sure_win.json"}) + " --report \"" +
                              report.string() + "\" --report-runs 2 --jobs 4 --seed 11");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("2 levels x 3 skills x 2 runs = 12 runs, 4 at a time"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("12 of 12 runs"), std::string::npos) << "progress shows";
    const json r = ReadJson(report / "report.json");
    ASSERT_EQ(r["levels"].size(), 2u);
    const json& empty = r["levels"][0];
    const json& sure = r["levels"][1];
    EXPECT_EQ(empty["file"], "levels/test_empty.json");
    ASSERT_EQ(empty["skills"].size(), 3u);
    for (const json& skill : empty["skills"]) {
        EXPECT_EQ(skill["runs"], 2);
        // Rates can be compared exactly here: 0 of 2 and 2 of 2 runs divide without any rounding.
        EXPECT_EQ(skill["winRate"], 0.0);
        EXPECT_EQ(skill["toys"], 0.0);
        EXPECT_EQ(skill["ended"]["emptyBasket"], 2) << skill.dump();
        // A level that no run has won has no finishing time. Null says so, where a 0 would read as
        // a very quick finish.
        EXPECT_TRUE(skill["secondsToFinish"].is_null());
    }
    for (const json& skill : sure["skills"]) {
        EXPECT_EQ(skill["winRate"], 1.0);
        EXPECT_EQ(skill["ended"]["finish"], 2) << skill.dump();
        EXPECT_GE(skill["toys"].get<double>(), 1.0);
        EXPECT_GT(skill["secondsToFinish"].get<double>(), 5.0) << "from the first tap";
    }
    EXPECT_FALSE(empty["flagged"]);
    EXPECT_TRUE(sure["flagged"]) << "100% after 0%: easier than the level before it";
    ASSERT_EQ(r["flagged"].size(), 1u);
    EXPECT_NE(r["flagged"][0].get<std::string>().find("Level_1"), std::string::npos);
    EXPECT_EQ(r["measured"]["runs"], 12);

    const std::string page = ReadFile(report / "index.html");
    EXPECT_NE(page.find("Flagged: Level_1"), std::string::npos);
    std::size_t plots = 0;
    // Each search starts one character past the last hit, so no tag is counted twice and the loop
    // ends when find returns npos.
    for (std::size_t at = page.find("<svg"); at != std::string::npos;
         at = page.find("<svg", at + 1)) {
        ++plots;
    }
    EXPECT_EQ(plots, 2u) << "win rate and toys";
    EXPECT_NE(ReadFile(report / "win_rate.svg").find("<polyline"), std::string::npos);
    EXPECT_FALSE(fs::exists(report / ".runs")) << "the runs' files are cleaned up";
}

// The same two levels in the opposite order: a fall from 1 to 0 is a level getting harder, which
// must not be flagged. One run per skill is enough, as the outcome does not depend on the seed.
TEST_F(ClawScenarioTest, AWinRateThatFallsFromLevelToLevelIsNotFlagged) {
    const fs::path report = Dir() / "report";
    const RunResult run = Run(Assets({"test_sure_win.json", "test_empty.json"}) + " --report \"" +
                              report.string() + "\" --report-runs 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json r = ReadJson(report / "report.json");
    EXPECT_TRUE(r["flagged"].empty()) << r["flagged"].dump();
    EXPECT_NE(ReadFile(report / "index.html").find("No level breaks"), std::string::npos);
}

// The runs of a report are played one after another inside a few worker
// processes: one worker playing every run in turn gives the report of three
// sharing them, so that no game leaves anything behind for the next.
TEST_F(ClawScenarioTest, OneWorkerPlayingEveryRunReportsAsSeveralDo) {
    const std::string assets = Assets({"test_toys.json", "test_obstacle.json"});
    json reports[2];
    for (const int jobs : {1, 3}) {
        const fs::path report = Dir() / ("report_" + std::to_string(jobs));
        const RunResult run = Run(assets + " --report \"" + report.string() +
                                  "\" --report-runs 2 --seed 5 --jobs " + std::to_string(jobs));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The fixture's --trace is one no report run writes: the report says so.
        EXPECT_NE(run.err.find("[warning] --trace: a report's runs write only the report; "
                               "ignoring it."),
                  std::string::npos)
            << run.err;
        json r = ReadJson(report / "report.json");
        r.erase("measured");
        reports[jobs == 1 ? 0 : 1] = r;
    }
    EXPECT_EQ(reports[0], reports[1]);
}

// The window path: a real window under Xvfb, input fed through the window's
// pointer, a fixed step; the recording replays headless to the same trace.
TEST_F(ClawScenarioTest, ARecordedWindowSessionReplaysHeadlessFrameForFrame) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/debian-packages.txt lists it)";
    }
    const std::string assets = Assets({"test_grab.json"});
    const fs::path recording = Dir() / "recording.txt";
    // A 180 x 320 window: a tap on the main menu, a dive, Escape.
    const fs::path script =
        Timeline("2.0 down 90 200\n2.05 up\n2.2 down\n2.8 up\n3.2 key Escape\n");
    const RunResult recorded =
        Run(assets + " --seed 5 --width 180 --height 320 --record \"" + recording.string() +
                "\" --window-input \"" + script.string() + "\"",
            false, std::string(DrawingRun) + " xvfb-run -a -s \"-screen 0 640x480x24\"");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string text = ReadFile(recording);
    for (const char* line :
         {"\nseed 5\n", "\nstep 0.0166666675\n", "\nscreen 180 320\n", " down\n", " up\n",
          " key Escape\n", " check menu GameMenu\n", " check level Level_0\n", " end\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    ASSERT_TRUE(recorded.First("menu", "shown", "GameMenu")) << "the tap started the level";
    ASSERT_TRUE(recorded.First("event", "type", "GripperWentUpEvent")) << "the dive";

    const RunResult replayed = Run(assets + " --input \"" + recording.string() + "\"");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(ReadFile(Dir() / "trace2.jsonl"), ReadFile(Dir() / "trace3.jsonl"))
        << "the same trace, frame for frame";
}

// The header names the recording's path as a shell reads it back, on one
// line, whatever the path holds: the game takes back its own recording.
TEST_F(ClawScenarioTest, ARecordingWhosePathHoldsALineBreakReplays) {
    const std::string assets = Assets({"test_toys.json"});
    const fs::path recording = Dir() / "two\nlines 'quoted'.txt";
    const RunResult recorded =
        Run(assets + " --autoplay --seed 4 --frames 120 --record \"" + recording.string() + "\"");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string text = ReadFile(recording);
    EXPECT_EQ(text.substr(0, text.find("\nseed ")),
              "# claw recording: replay with claw --headless --input $'" + Dir().string() +
                  "/two\\nlines \\'quoted\\'.txt'");
    const RunResult replayed = Run(assets + " --input \"" + recording.string() + "\"");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
}

// scripts/run.sh --web on a port that is taken says so in one line, before
// it builds anything, and exits with 2.
TEST_F(ClawScenarioTest, ServingThePageOnAPortInUseSaysSoAndExitsWithTwo) {
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));
    const fs::path err = Dir() / "web.err";
    for (const auto& [given, line] :
         {std::pair{port, "run.sh: port " + port +
                              " is in use; give another: scripts/run.sh --web PORT\n"},
          std::pair{std::string("80x"),
                    std::string("run.sh: --web takes a port number from 1 to 65535, not "
                                "\"80x\".\n")}}) {
        const std::string command = "\"" + std::string(CLAW_SOURCE_DIR) +
                                    "/scripts/run.sh\" --web " + given + " > /dev/null 2> \"" +
                                    err.string() + "\"";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << given;
        EXPECT_EQ(ReadFile(err), line);
    }
    ::close(taken);
}

// scripts/generate_level.py with an output it cannot write says so in one
// line and exits with 2: before it plays when the folder is not there, and
// after its rounds when the write itself fails.
TEST_F(ClawScenarioTest, GeneratingALevelIntoAnUnwritablePlaceSaysSoAndExitsWithTwo) {
    const fs::path err = Dir() / "generate.err";
    const fs::path missing = Dir() / "missing" / "level.json";
    for (const auto& [out, line] :
         {std::pair{missing.string(), "generate_level: the folder " +
                                          missing.parent_path().string() + " does not exist\n"},
          // /proc takes no new files, not even from root.
          std::pair{std::string("/proc/claw_level.json"),
                    std::string("generate_level: /proc/claw_level.json cannot be written: No "
                                "such file or directory\n")}}) {
        const std::string command = "\"" + std::string(CLAW_SOURCE_DIR) +
                                    "/scripts/generate_level.py\" --rounds 1 --runs 2 --claw \"" +
                                    CLAW_EXECUTABLE + "\" --out \"" + out + "\" > /dev/null 2> \"" +
                                    err.string() + "\"";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << out;
        EXPECT_EQ(ReadFile(err), line);
    }
}

TEST_F(ClawScenarioTest, AReplayThatDriftsSaysAtWhichFrameAndWhatDiffers) {
    const std::string assets = Assets({"test_toys.json"});
    const fs::path recording = Dir() / "recording.txt";
    const RunResult recorded =
        Run(assets + " --autoplay --seed 4 --levels 1 --record \"" + recording.string() + "\"");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const RunResult replayed = Run(assets + " --input \"" + recording.string() + "\"");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(ReadFile(Dir() / "trace1.jsonl"), ReadFile(Dir() / "trace2.jsonl"))
        << "the bot's run replays exactly";

    // Without the first tap the main menu stays where the recording had the game.
    std::istringstream lines(ReadFile(recording));
    std::string edited, tapFrame;
    bool dropped = false;
    for (std::string line; std::getline(lines, line);) {
        // Only the first press is taken out. Its release and the later input stay, so the replay
        // goes on with a tap that never began.
        if (!dropped && line.find(" down") != std::string::npos) {
            dropped = true;
            continue;
        }
        if (tapFrame.empty() && line.find("check menu GameMenu") != std::string::npos) {
            // The frame number follows a prefix of six characters and ends at the next space. If
            // it is 120, that space is at index 9 and substr(6, 3) gives "120". The first such
            // check marks the frame at which the recorded game had left the main menu.
            tapFrame = line.substr(6, line.find(' ', 6) - 6);
        }
        edited += line + "\n";
    }
    // An empty frame number would still be found in the message below and weaken the check, so the
    // test stops here when no menu check was seen.
    ASSERT_FALSE(tapFrame.empty());
    std::ofstream(recording) << edited;
    const RunResult drifted = Run(assets + " --input \"" + recording.string() + "\"");
    // Drift has an exit code of its own: 1, where unusable arguments or files give 2.
    EXPECT_EQ(drifted.exitCode, 1);
    EXPECT_NE(drifted.err.find("the replay drifted at frame " + tapFrame), std::string::npos)
        << drifted.err;
    EXPECT_NE(drifted.err.find("the recording shows the menu GameMenu, the replay MainMenu"),
              std::string::npos)
        << drifted.err;
    const auto drift = drifted.Kind("drift");
    ASSERT_EQ(drift.size(), 1u);
    // dump() turns the number into text, since tapFrame was cut out of the recording as a string.
    EXPECT_EQ(drift[0]["frame"].dump(), tapFrame);
    EXPECT_EQ(drift[0]["what"], "menu");
}

// A headless --watch run of its own, edited while it runs.
class LiveReloadTest : public ClawScenarioTest {
protected:
    // The game is spawned directly because Run returns only after the game has ended, and these
    // tests must edit files while it plays. The limit of 120 seconds ends the game even if nobody
    // stops it. Both output streams go to files the test can read at any time.
    void Start(const fs::path& assets) {
        _trace = Dir() / "live.jsonl";
        const std::vector<std::string> arguments = {
            CLAW_EXECUTABLE, "--headless", "--watch",
            "--seconds",     "120",        "--assets",
            assets.string(), "--prefs",    (Dir() / "prefs.json").string(),
            "--analytics",   "/dev/null",  "--trace",
            _trace.string()};
        // posix_spawn wants a null-terminated array of pointers. These point into the strings of
        // `arguments`, which therefore must stay alive and unchanged until the call has returned.
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (Dir() / "live.out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (Dir() / "live.err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Still has a process to end only when a test returned early, without Stop. The check on _pid
    // matters: kill with 0 would signal the test's own process group. waitpid then collects the
    // killed child so that no zombie remains.
    ~LiveReloadTest() override {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    // The trace's records from `after` on, once one of them matches.
    std::optional<json> WaitFor(const std::string& kind, const std::string& member,
                                const json& value, std::size_t& after) {
        // The game writes the trace while this reads it, so the whole file is read again every 50
        // ms until a record matches or 30 seconds are over. The steady clock keeps the limit free
        // from changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            std::istringstream lines(ReadFile(_trace));
            std::size_t index = 0;
            for (std::string line; std::getline(lines, line); ++index) {
                // Lines before `after` were used up by earlier waits. A line that does not end in
                // a brace may still be half written; it is passed over now and read again in the
                // next round.
                if (index < after || line.empty() || line.back() != '}') {
                    continue;
                }
                const json record = json::parse(line);
                // An empty member accepts any record of the kind. For a record without the member,
                // value() gives null instead of throwing, so it simply does not match.
                if (record["kind"] == kind &&
                    (member.empty() || record.value(member, json()) == value)) {
                    // The next wait starts behind the match: a hit on line index 4 sets this to 5.
                    // After a timeout it keeps its old value.
                    after = index + 1;
                    return record;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    // Stops the run as Ctrl+C would; its exit code.
    int Stop() {
        kill(_pid, SIGINT);
        int status = 0;
        waitpid(_pid, &status, 0);
        // Once waited for, the process id may be given to another process, so it is cleared to
        // keep the destructor from killing a stranger.
        _pid = 0;
        // -1 stands for an end by signal, which has no exit code, so it cannot be mistaken for a
        // normal exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Parses each line without allowing for a half-written last one, so it is to be called after
    // Stop.
    std::vector<json> Trace() const {
        std::vector<json> records;
        std::istringstream lines(ReadFile(_trace));
        for (std::string line; std::getline(lines, line);) {
            records.push_back(json::parse(line));
        }
        return records;
    }

    fs::path _trace;
    // 0 means that no process is running: before Start and again after Stop.
    pid_t _pid = 0;
};

TEST_F(LiveReloadTest, SavingTheLevelOrATemplateReloadsItAndABadFileLeavesItRunning) {
    const fs::path assets = TestAssets({"test_toys.json"});
    const fs::path level = assets / "levels/test_toys.json";
    const std::string original = ReadFile(level);
    Start(assets);
    // Carried through all the waits below, so each one finds a record later than the last and an
    // old reload cannot answer for a new save.
    std::size_t at = 0;
    ASSERT_TRUE(WaitFor("event", "type", "LevelLoadCompletedEvent", at))
        << ReadFile(Dir() / "live.err");

    // A broken file: the message, and the level goes on.
    std::ofstream(level)
        << "{\"objects\": [{\"name\": \"Toy\", \"components\": [{\"$type\": \"Nope\"}]}]}";
    // Waits for any reload record, whatever it holds, so that an unexpected success shows up in
    // the checks below instead of as a timeout.
    const auto refused = WaitFor("reload", "", nullptr, at);
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["files"], json({"levels/test_toys.json"}));
    EXPECT_NE((*refused)["error"].get<std::string>().find(
                  "levels/test_toys.json at /objects/0/components/0/$type: unknown type \"Nope\""),
              std::string::npos)
        << refused->dump();

    // Fixed, with the second row of five toys taken out.
    std::istringstream lines(original);
    std::string fewer;
    for (std::string line; std::getline(lines, line);) {
        // The edit works on the text, so it relies on the level file keeping each toy of that row
        // on one line that contains this end of its position.
        if (line.find("1.2, 26]") == std::string::npos) {
            fewer += line + "\n";
        }
    }
    std::ofstream(level) << fewer;
    const auto reloaded = WaitFor("reload", "level", "Level_0", at);
    ASSERT_TRUE(reloaded) << ReadFile(Dir() / "live.err");
    EXPECT_EQ((*reloaded)["toys"], 5) << "ten toys before the edit";

    // A template: the bear is no toy any more, in the one row left.
    const fs::path bear = assets / "templates/toys/bear.json";
    std::string text = ReadFile(bear);
    // 12 is the length of the text being replaced, quotes included. If the template no longer
    // contains it, find returns npos and replace throws, which fails the test.
    text.replace(text.find("\"tag\": \"Toy\""), 12, "\"tag\": \"Prop\"");
    std::ofstream(bear) << text;
    const auto retemplated = WaitFor("reload", "level", "Level_0", at);
    ASSERT_TRUE(retemplated);
    EXPECT_EQ((*retemplated)["files"], json({"templates/toys/bear.json"}));
    EXPECT_EQ((*retemplated)["toys"], 4);

    // The game has to be stopped before Trace reads the file, so that the last line is complete;
    // stopping by Ctrl+C counts as a normal end with code 0.
    EXPECT_EQ(Stop(), 0) << ReadFile(Dir() / "live.err");
    int labels = 0, started = 0, loads = 0;
    for (const json& r : Trace()) {
        // Each comparison adds 0 or 1. The kind is tested first because the other members exist
        // only in records of that kind.
        labels += r["kind"] == "ui" && r["object"] == "LevelLabel";
        started += r["kind"] == "sdk" && r["level"] == "Level_0";
        loads += r["kind"] == "event" && r["type"] == "LevelLoadStartedEvent";
    }
    EXPECT_EQ(labels, 1) << "the label still shows LEVEL 1";
    EXPECT_EQ(loads, 3) << "the first load and two reloads; the bad file loaded nothing";
    EXPECT_EQ(started, 3);
    EXPECT_NE(ReadFile(Dir() / "live.err").find("[warning] Live reload: levels/test_toys.json at"),
              std::string::npos);
    EXPECT_NE(ReadFile(Dir() / "live.out").find("s after the save"), std::string::npos);
}

// The start-up report: each step once, in milliseconds, none longer than the
// total to the end of the first frame, printed once after the first frame;
// the run itself goes on as without it.
struct StartupCase {
    const char* name;
    const char* arguments;
    std::vector<std::string> steps;
    std::vector<std::string> absent;
    std::vector<std::string> screenshots;  // written
    std::vector<std::string> notWritten;
};

void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupReportTest : public ClawScenarioTest,
                          public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupReportTest, ListsEachStepUpToTheEndOfTheFirstFrame) {
    const StartupCase& c = GetParam();
    const fs::path shots = Dir() / "shots";
    std::string arguments = std::string("--startup-report ") + c.arguments;
    const bool draws = !c.screenshots.empty();
    if (draws) {
        arguments += " --screenshot-dir \"" + shots.string() + "\"";
    }
    const RunResult run = Run(arguments, true, draws ? DrawingRun : "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t header = run.out.find("Start-up, step by step:\n");
    ASSERT_NE(header, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Start-up, step by step:", header + 1), std::string::npos);
    EXPECT_NE(run.out.find("claw: 0 levels won", header), std::string::npos)
        << "the run goes on after the report";

    std::map<std::string, double> steps;
    std::istringstream lines(run.out.substr(header));
    std::string line;
    std::getline(lines, line);
    double total = -1.0;
    while (std::getline(lines, line)) {
        const std::size_t unit = line.find(" ms  ");
        if (unit == std::string::npos) {
            break;
        }
        const double ms = std::stod(line.substr(0, unit));
        const std::string step = line.substr(unit + 5);
        EXPECT_GE(ms, 0.0) << line;
        EXPECT_TRUE(steps.emplace(step, ms).second) << "twice: " << step;
        if (step == "total: from main to the end of the first frame") {
            total = ms;
        }
    }
    ASSERT_GT(total, 0.0) << run.out;
    for (const auto& [step, ms] : steps) {
        EXPECT_LE(ms, total) << step;
    }
    for (const std::string& step : c.steps) {
        EXPECT_TRUE(steps.count(step)) << step << " missing from\n" << run.out.substr(header);
    }
    for (const std::string& step : c.absent) {
        EXPECT_FALSE(steps.count(step)) << step;
    }
    for (const std::string& file : c.screenshots) {
        EXPECT_TRUE(fs::exists(shots / file)) << file;
    }
    for (const std::string& file : c.notWritten) {
        EXPECT_FALSE(fs::exists(shots / file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StartupReportTest,
    ::testing::Values(StartupCase{"WithoutRendering",
                                  "--frames 2",
                                  {"claw: command line", "claw: assets folder and build list",
                                   "runtime: start-up hooks",
                                   "scene: scenes/splash.json read and started",
                                   "frame: the first tick"},
                                  {"render: GL context", "frame: draw"},
                                  {},
                                  {}},
                      StartupCase{"ScreenshotOfTheFirstFrame",
                                  "--frames 1 --screenshot-every 1",
                                  {"render: GL context", "renderer: compile and link the shaders",
                                   "renderer: font atlas", "renderer: render target", "frame: draw",
                                   "frame: read back", "frame: write PNG"},
                                  {},
                                  {"frame_00001.png"},
                                  {}},
                      // The first frame is drawn and read back for the report only.
                      StartupCase{"ScreenshotsOfLaterFrames",
                                  "--frames 2 --screenshot-every 2",
                                  {"render: GL context", "frame: draw", "frame: read back"},
                                  {"frame: write PNG"},
                                  {"frame_00002.png"},
                                  {"frame_00001.png"}}),
    [](const ::testing::TestParamInfo<StartupCase>& c) { return std::string(c.param.name); });

// The report draws and reads back a first frame of its own, and the renderer
// opens after the boot: neither may change what the run shows or does.
TEST_F(ClawScenarioTest, TheStartupReportLeavesTheScreenshotsAndTheTraceAsTheyWere) {
    const std::string play = "--autoplay --seed 3 --frames 240 --screenshot-every 60";
    const auto shots = [&](const char* folder) {
        return " --screenshot-dir \"" + (Dir() / folder).string() + "\"";
    };
    const RunResult plain = Run(play + shots("plain"), true, DrawingRun);
    const RunResult reported =
        Run(play + " --startup-report" + shots("reported"), true, DrawingRun);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(reported.exitCode, 0) << reported.err;
    ASSERT_NE(reported.out.find("Start-up, step by step:"), std::string::npos);
    EXPECT_EQ(ReadFile(Dir() / "trace1.jsonl"), ReadFile(Dir() / "trace2.jsonl"));
    for (const char* frame :
         {"frame_00060.png", "frame_00120.png", "frame_00180.png", "frame_00240.png"}) {
        const std::string before = ReadFile(Dir() / "plain" / frame);
        ASSERT_FALSE(before.empty()) << frame;
        EXPECT_TRUE(before == ReadFile(Dir() / "reported" / frame)) << frame << " differs";
    }
}

}  // namespace
