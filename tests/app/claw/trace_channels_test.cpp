// The trace's channels on request, each on a seeded autoplay run of the
// first shipped level: what each channel writes, checked against the game
// it describes, and the default records left exactly as they are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/claw/claw_options.hpp"
#include "app/claw/claw_run.hpp"
#include "support/temp_path.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays the first shipped level headless with a fixed seed, reads back the JSON-lines trace it
// wrote, and checks the records that the trace options add. The fixture owns a temporary
// directory: Play turns extra options into a run and returns its raw lines, and Kind parses them
// and keeps the records of one kind. One test compares raw lines with and without the extras,
// another follows sampled poses, and a parameterized test hands the records of one channel to that
// channel's own check. Seed and level stay the same throughout, so runs differ by their extra
// options.
class TraceChannelsTest : public ::testing::Test {
protected:
    TraceChannelsTest() : dir(UniqueTempPath("trace_channels")) { fs::create_directories(dir); }
    ~TraceChannelsTest() override {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the whole test process.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The trace's lines of one run of the first level with these options.
    std::vector<std::string> Play(const std::vector<std::string>& extra) {
        // The counter gives each run in a test its own trace, trace1.jsonl and then trace2.jsonl,
        // while the preferences path below stays the same for all of them.
        const std::string trace = (dir / ("trace" + std::to_string(++runs) + ".jsonl")).string();
        const std::string assets = (fs::path(CLAW_SOURCE_DIR) / "assets").string();
        const std::string prefs = (dir / "prefs" / "prefs.json").string();
        std::vector<std::string> args = {"claw",      "--headless", "--autoplay", "--seed",
                                         "1",         "--levels",   "1",          "--assets",
                                         assets,      "--prefs",    prefs,        "--analytics",
                                         "/dev/null", "--trace",    trace};
        args.insert(args.end(), extra.begin(), extra.end());
        // Holds pointers into the strings of args, so it is filled only after the extra options
        // are in: a later insert could reallocate args and leave these pointers dangling.
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        const Claw::ParseOutcome parsed =
            Claw::ParseClawOptions(static_cast<int>(argv.size()), argv.data());
        // EXPECT with an explicit return, because the ASSERT macros return no value and so cannot
        // be used in a function that returns the lines.
        EXPECT_TRUE(parsed.options) << parsed.error;
        if (!parsed.options) {
            return {};
        }
        EXPECT_EQ(Claw::RunClaw(*parsed.options, {}), 0);
        std::ifstream in(trace);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Keeps trace order, which the checks on first, last and successive records rely on. A line
    // that is not valid JSON throws and fails the test; an object without a kind is just passed
    // over.
    static std::vector<json> Kind(const std::vector<std::string>& lines, const std::string& kind) {
        std::vector<json> found;
        for (const std::string& line : lines) {
            json record = json::parse(line);
            if (record["kind"] == kind) {
                found.push_back(std::move(record));
            }
        }
        return found;
    }

    fs::path dir;
    int runs = 0;
};

TEST_F(TraceChannelsTest, EveryChannelOnLeavesTheDefaultRecordsByteForByte) {
    const std::vector<std::string> plain = Play({});
    const std::vector<std::string> all = Play(
        {"--trace-channels", "all", "--trace-poses", "Gripper,Toy", "--trace-poses-every", "7"});
    ASSERT_FALSE(plain.empty());
    std::vector<std::string> defaults;
    // Parses each line only to learn its kind and keeps the original text, so the comparison below
    // also catches a change in key order or number format. A channel that writes a new kind needs
    // that kind in this list, or its records count as default ones.
    for (const std::string& line : all) {
        const std::string kind = json::parse(line)["kind"];
        if (kind != "pose" && kind != "cameras" && kind != "particles" && kind != "animator" &&
            kind != "menuStack" && kind != "state") {
            defaults.push_back(line);
        }
    }
    EXPECT_GT(all.size(), plain.size() + 100) << "the channels wrote their records";
    EXPECT_EQ(defaults, plain);
}

TEST_F(TraceChannelsTest, PosesFollowTheNamedObjectsEveryNthFrame) {
    const std::vector<json> poses =
        Kind(Play({"--trace-poses", "Gripper,Toy", "--trace-poses-every", "30"}), "pose");
    ASSERT_FALSE(poses.empty());
    std::map<std::string, int> byObject;
    // Starts far below the track, so that the first gripper record passes whatever its z.
    double lastGripperZ = -1e9;
    for (const json& pose : poses) {
        // With a step of 30, only frames such as 0, 30 and 60 may carry poses.
        EXPECT_EQ(pose["frame"].get<long long>() % 30, 0) << pose.dump();
        // Must stop the test on failure, as the z component is read by index below.
        ASSERT_EQ(pose["world"].size(), 3u) << pose.dump();
        if (pose.contains("local")) {
            EXPECT_NE(pose["local"], pose["world"]) << "local only where it differs";
        }
        ++byObject[pose["object"]];
        // Equal z passes too, so the gripper may stand still but never go back.
        if (pose["object"] == "Gripper") {
            // The runner carries the gripper down the track until the finish.
            EXPECT_GE(pose["world"][2].get<double>(), lastGripperZ) << pose.dump();
            lastGripperZ = pose["world"][2];
        }
    }
    EXPECT_GT(byObject["Gripper"], 10);
    // Records named by the tag would give two names at most, Gripper and Toy; a third shows that
    // the toys appear under their own.
    EXPECT_GT(byObject.size(), 2u) << "the toys too, by their tag, under their own names";
    EXPECT_EQ(byObject.count("Runner"), 0u) << "only the objects asked for";
}

// The other channels, each with what its records must show on this level.
struct ChannelCase {
    // Serves both as the argument of --trace-channels and as the test's name suffix, so it must
    // hold only characters GoogleTest allows there. The record kind is separate because it can
    // differ: channel "animators" writes kind "animator".
    const char* name;
    const char* kind;
    std::function<void(const std::vector<json>&)> check;
};

class ChannelTest : public TraceChannelsTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelTest, WritesWhatTheGameDid) {
    const ChannelCase& c = GetParam();
    const std::vector<json> records = Kind(Play({"--trace-channels", c.name}), c.kind);
    ASSERT_FALSE(records.empty());
    c.check(records);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelTest,
    ::testing::Values(
        // The run camera leads until the finish, where the finish camera
        // takes the higher priority.
        ChannelCase{
            "cameras", "cameras",
            [](const std::vector<json>& r) {
                // Makes the first and last records two different ones before they are compared.
                ASSERT_GE(r.size(), 2u);
                // Looks a camera up among the [name, priority] pairs; one that is not listed gets
                // -1000 and so loses to any camera with a higher priority.
                const auto priority = [](const json& record, const std::string& name) {
                    for (const json& entry : record["priorities"]) {
                        if (entry[0] == name) {
                            return entry[1].get<int>();
                        }
                    }
                    return -1000;
                };
                EXPECT_GT(priority(r.front(), "RunCamera"), priority(r.front(), "FinishCamera"));
                EXPECT_GT(priority(r.back(), "FinishCamera"), priority(r.back(), "RunCamera"));
            }},
        // Each stop follows a start of the same system.
        ChannelCase{"particles", "particles",
                    [](const std::vector<json>& r) {
                        // A system not seen before reads as false, so its first record must be a
                        // start. After that the values must alternate: true, false, true passes,
                        // while true, true fails at the second record.
                        std::map<int, bool> playing;
                        for (const json& record : r) {
                            const int id = record["id"];
                            EXPECT_NE(playing[id], record["playing"].get<bool>()) << record.dump();
                            playing[id] = record["playing"];
                        }
                    }},
        // The claw opens for each dive and closes on the grab.
        ChannelCase{"animators", "animator",
                    [](const std::vector<json>& r) {
                        int opened = 0;
                        for (const json& record : r) {
                            if (record["object"] == "Claw") {
                                // Adds 1 for each claw record with IsOpen true and 0 where the
                                // parameter is absent.
                                opened += record["parameters"].value("IsOpen", false);
                            }
                        }
                        EXPECT_GE(opened, 2);
                    }},
        // The stack grows by the game menu when the level is played, and its
        // top is the screen of the outcome at the end.
        ChannelCase{"menus", "menuStack",
                    [](const std::vector<json>& r) {
                        EXPECT_EQ(r.front()["stack"], json::array({"MainMenu"}));
                        EXPECT_EQ(r[1]["stack"], json::array({"MainMenu", "GameMenu"}));
                        EXPECT_EQ(r.back()["stack"].back(), "WinScreen");
                    }},
        // The level's flow, state by state, in its authored order.
        ChannelCase{"states", "state",
                    [](const std::vector<json>& r) {
                        std::vector<std::string> states;
                        for (const json& record : r) {
                            EXPECT_EQ(record["machine"], "LevelFlow");
                            states.push_back(record["state"]);
                        }
                        // Compares the whole list, so a state that is skipped, repeated or added
                        // fails as well as one out of order.
                        EXPECT_EQ(states,
                                  (std::vector<std::string>{"NullState", "EntryState",
                                                            "GameplayState", "FinishState"}));
                    }}),
    [](const ::testing::TestParamInfo<ChannelCase>& c) { return std::string(c.param.name); });

}  // namespace
