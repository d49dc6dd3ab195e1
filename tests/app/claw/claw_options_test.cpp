// The command line read into settings: what each option sets, and the one
// line that names the option when its value is missing or wrong.

#include "app/claw/claw_options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace {

using Engine::Log::Level;

// Puts the program name in front, where argv[0] has it, so each case lists only what follows. The
// list is taken by value, so the insertion leaves the case's own copy as it was.
Claw::ParseOutcome Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "claw");
    return Claw::ParseClawOptions(static_cast<int>(arguments.size()), arguments.data());
}

// One command line that must parse, with a predicate over the settings it gives. The predicate
// lets a row look at just the fields its option touches, whatever their types.
struct Accepted {
    const char* name;
    std::vector<const char*> arguments;
    std::function<bool(const Claw::ClawOptions&)> holds;
};

class ClawOptionsAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(ClawOptionsAccepted, SetsWhatTheOptionSays) {
    const Claw::ParseOutcome outcome = Parse(GetParam().arguments);
    // Asserted because the next line dereferences the options; when there are none, the parser's
    // own error is printed.
    ASSERT_TRUE(outcome.options) << outcome.error;
    // The predicate answers only true or false, so a failure points to the row and not to the
    // value that was wrong.
    EXPECT_TRUE(GetParam().holds(*outcome.options));
}

// No --log and "--log warning" both give Level::Notice, while the word "notice" itself is refused
// further down. "-1.jsonl" is taken as a file name although it begins with a dash; "--headless" in
// the same place is refused. The analytics file follows the folder of --prefs, so
// /tmp/claw-player/prefs.json gives /tmp/claw-player/analytics.jsonl, until --analytics names
// another. /dev/null may serve three outputs at once, where two outputs sharing an ordinary file
// are an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClawOptionsAccepted,
    ::testing::Values(
        Accepted{
            "ConsoleShowsNoticesByDefault",
            {},
            [](const auto& o) { return o.consoleLevel == Level::Notice && o.logFile.empty(); }},
        Accepted{"LogWarningIsTheDefault",
                 {"--log", "warning"},
                 [](const auto& o) { return o.consoleLevel == Level::Notice; }},
        Accepted{"LogInfo",
                 {"--log", "info"},
                 [](const auto& o) { return o.consoleLevel == Level::Info; }},
        Accepted{"LogDebugWithEquals",
                 {"--log=debug"},
                 [](const auto& o) { return o.consoleLevel == Level::Debug; }},
        Accepted{"LogFile",
                 {"--log-file", "run.log"},
                 [](const auto& o) { return o.logFile == "run.log"; }},
        Accepted{"TheLastOfTwoValuesCounts",
                 {"--frames", "5", "--frames", "7"},
                 [](const auto& o) { return o.frames == 7; }},
        Accepted{"AFileNamedLikeADashedNumber",
                 {"--trace", "-1.jsonl"},
                 [](const auto& o) { return o.traceFile == "-1.jsonl"; }},
        Accepted{
            "TheReportsGoBesideTheGivenPreferences",
            {"--prefs", "/tmp/claw-player/prefs.json"},
            [](const auto& o) { return o.analyticsFile == "/tmp/claw-player/analytics.jsonl"; }},
        Accepted{"TheReportsGoWhereTheyAreTold",
                 {"--prefs", "/tmp/claw-player/prefs.json", "--analytics", "a.jsonl"},
                 [](const auto& o) { return o.analyticsFile == "a.jsonl"; }},
        Accepted{"DevicesTakeAnyNumberOfOutputs",
                 {"--trace", "/dev/null", "--analytics", "/dev/null", "--record", "/dev/null"},
                 [](const auto& o) { return o.traceFile == "/dev/null"; }},
        Accepted{"TraceChannelsListedOnceEachInTheirOrder",
                 {"--trace-channels", "states,menus,states"},
                 [](const auto& o) {
                     // The second "states" is dropped and the first keeps its place, so the result
                     // has two entries in the order they were typed.
                     return o.traceChannels == std::vector<std::string>{"states", "menus"};
                 }},
        Accepted{"AllTraceChannels",
                 {"--trace-channels", "all"},
                 [](const auto& o) { return o.traceChannels.size() == 5; }},
        Accepted{"TracePosesOfNamesEveryNthFrame",
                 {"--trace-poses", "Gripper,Toy", "--trace-poses-every", "10"},
                 [](const auto& o) {
                     // The names are split at the comma, and the interval comes from an option of
                     // its own.
                     return o.tracePoses == std::vector<std::string>{"Gripper", "Toy"} &&
                            o.tracePosesEvery == 10;
                 }},
        Accepted{"FlagsAndValuesTogether",
                 {"--headless", "--seed", "9223372036854775807", "--autoplay"},
                 [](const auto& o) {
                     // This seed is 2^63 - 1, the highest one accepted; the refused rows try one
                     // more. Standing between two flags, it also shows that --seed takes one
                     // argument and leaves --autoplay to be read as a flag.
                     return o.headless && o.autoplay && o.seed == 9223372036854775807ULL;
                 }}),
    CaseName());

// One command line that must be refused. The message is only the middle of the error: the test
// adds the program name before it and the pointer to --help after it.
struct Refused {
    const char* name;
    std::vector<const char*> arguments;
    const char* message;
};

class ClawOptionsRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(ClawOptionsRefused, SaysWhichOptionInOneLineWithExitCodeTwo) {
    const Claw::ParseOutcome outcome = Parse(GetParam().arguments);
    // A request for help gives no options either; the exit code tells the two apart, 2 here and 0
    // there.
    EXPECT_FALSE(outcome.options);
    EXPECT_EQ(outcome.exitCode, 2);
    // Compared whole, so a change to the parser's wording has to be made in these rows too. The
    // row for --bogus expects: claw: unknown option or argument "--bogus". Run "claw --help" for
    // the options.
    EXPECT_EQ(outcome.error, std::string("claw: ") + GetParam().message +
                                 ". Run \"claw --help\" for the options.");
}

// The rows go from missing values through wrong ones to options that clash. Hexadecimal is refused
// even where its value would fit: 0x10 would be 16 frames. Insets are added up per axis: 600 + 600
// is more than the height of 960, and 150 + 150 uses up a width of 300. Paths are compared by the
// file they lead to, so /tmp/p/../p/prefs.json clashes with /tmp/p/prefs.json, and the message
// quotes the second option's path as typed. The analytics path worked out from --prefs takes part
// in this check as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClawOptionsRefused,
    ::testing::Values(
        Refused{"ValueMissingAtTheEnd",
                {"--headless", "--frames"},
                "--frames needs a value: --frames N"},
        Refused{"AnotherOptionInThePlaceOfAFile",
                {"--trace", "--headless"},
                "--trace needs a value: --trace FILE"},
        Refused{"AnotherOptionWithItsValueInThePlaceOfAFolder",
                {"--screenshot-dir", "--frames=5"},
                "--screenshot-dir needs a value: --screenshot-dir DIR"},
        Refused{"LogLevelMissing", {"--log"}, "--log needs a value: --log LEVEL"},
        Refused{"UnknownLogLevel",
                {"--log", "loud"},
                "--log takes warning, info or debug, not \"loud\""},
        Refused{"NoticeIsNotALogOption",
                {"--log", "notice"},
                "--log takes warning, info or debug, not \"notice\""},
        Refused{"UnknownOption", {"--bogus"}, "unknown option or argument \"--bogus\""},
        Refused{"UnknownTraceChannel",
                {"--trace-channels", "cameras,sounds"},
                "--trace-channels takes cameras, particles, animators, menus, states or all, "
                "comma-separated, not \"cameras,sounds\""},
        Refused{"AnEmptyPoseName",
                {"--trace-poses", "Gripper,,Toy"},
                "--trace-poses takes object names or tags, comma-separated, not "
                "\"Gripper,,Toy\""},
        Refused{
            "PosesEveryZeroFrames",
            {"--trace-poses-every", "0"},
            "--trace-poses-every takes a whole number of frames from 1 to 2147483647, not \"0\""},
        Refused{"StrayArgument", {"levels"}, "unknown option or argument \"levels\""},
        Refused{"SeedBeyondItsRange",
                {"--seed", "9223372036854775808"},
                "--seed takes a whole number from 0 to 9223372036854775807, not "
                "\"9223372036854775808\""},
        Refused{"HexadecimalFrames",
                {"--frames", "0x10"},
                "--frames takes a whole number from 1 to 2147483647, not \"0x10\""},
        Refused{"HexadecimalSeconds",
                {"--seconds", "0x1p4"},
                "--seconds takes a number of seconds above 0 and up to 10000000, not \"0x1p4\""},
        // A number past the top says where the top is.
        Refused{"FramesBeyondTheirRange",
                {"--frames", "99999999999"},
                "--frames takes a whole number from 1 to 2147483647, not \"99999999999\""},
        Refused{"SecondsBeyondTheirRange",
                {"--seconds", "1e9"},
                "--seconds takes a number of seconds above 0 and up to 10000000, not \"1e9\""},
        Refused{"StepTooSmall",
                {"--fixed-dt", "1e-300"},
                "--fixed-dt takes seconds above 0 and up to 1, not \"1e-300\""},
        Refused{"WidthTooSmall",
                {"--width", "8"},
                "--width takes a whole number of pixels from 16 to 8192, not \"8\""},
        Refused{"ThreeInsets",
                {"--safe-insets", "1,2,3"},
                "--safe-insets takes four whole numbers of pixels, TOP,RIGHT,BOTTOM,LEFT, not "
                "\"1,2,3\""},
        Refused{"InsetsThatMeet",
                {"--safe-insets", "600,0,600,0"},
                "--safe-insets takes insets that leave some of the 540 x 960 screen between "
                "them, not \"600,0,600,0\""},
        Refused{"SideInsetsWiderThanTheScreenGiven",
                {"--width", "300", "--safe-insets", "0,150,0,150"},
                "--safe-insets takes insets that leave some of the 300 x 960 screen between "
                "them, not \"0,150,0,150\""},
        Refused{"TraceOverTheInput",
                {"--input", "run.txt", "--trace", "./run.txt"},
                "--input and --trace name the same file \"./run.txt\": the run would write over "
                "what it reads; give each its own file"},
        Refused{"RecordingOverThePreferences",
                {"--prefs", "/tmp/p/prefs.json", "--record", "/tmp/p/../p/prefs.json"},
                "--prefs and --record name the same file \"/tmp/p/../p/prefs.json\": the run "
                "would write over what it writes; give each its own file"},
        Refused{"TraceOverTheReportsBesideThePreferences",
                {"--prefs", "/tmp/p/prefs.json", "--trace", "/tmp/p/analytics.jsonl"},
                "--analytics and --trace name the same file \"/tmp/p/analytics.jsonl\": the run "
                "would write over what it writes; give each its own file"},
        Refused{"AutoplayWithInput",
                {"--autoplay", "--input", "t.txt"},
                "--autoplay and --input both drive the pointer: give one of them"}),
    CaseName());

// The help must name a fitting kind for the value of each option listed here, such as N, FILE or
// SECONDS.
TEST(ClawOptionsHelp, NamesTheKindOfEachValue) {
    const Claw::ParseOutcome outcome = Parse({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_FALSE(outcome.options);
    // TEXT may stand nowhere in the help: a value under so general a word would not tell the
    // reader what to type.
    EXPECT_EQ(outcome.output.find("TEXT"), std::string::npos) << outcome.output;
    // The space at the end of each entry closes the match: "--frames N " is not satisfied by a
    // longer word that starts with N.
    for (const char* shown : {"--frames N ", "--seconds SECONDS ", "--fixed-dt SECONDS ",
                              "--input FILE ", "--assets DIR ", "--screenshot-dir DIR ",
                              "--log LEVEL ", "--log-file FILE ", "--safe-insets T,R,B,L "}) {
        // Expected rather than asserted, so one run lists all the entries that are missing.
        EXPECT_NE(outcome.output.find(shown), std::string::npos) << shown;
    }
}

}  // namespace
