/*
 * Drives the engine's pointer and key input frame by frame and checks what the static Input
 * queries report, then checks the text format that InputTimeline parses. The runtime tests install
 * a pointer source, either one pressed by hand or a parsed timeline, and advance with Frame, which
 * ticks once and then reads. Ticks move simulated time on by 1/60 s, so the frame in which a timed
 * event lands can be worked out by hand. The parser tests use no runtime: they give text to Parse
 * or a path to Load and compare the events, header values or error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/input.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

using namespace Engine;

namespace {

class InputTest : public EngineTest {
protected:
    // One frame's view of the pointer: held is the state the frame ends up with, while pressed and
    // released are changes since the frame before. Both changes can be true while held is false,
    // as after a short tap.
    struct Seen {
        bool held, pressed, released;
        bool operator==(const Seen&) const = default;
    };
    // Ticks first, because the queries answer for the latest tick; read before it, they would give
    // the previous frame's state. A call uses up a frame, so keep the result rather than calling
    // again for the same frame.
    Seen Frame() {
        runtime->Tick();
        return {Input::PointerHeld(), Input::PointerPressed(), Input::PointerReleased()};
    }
};

TEST_F(InputTest, PressAndReleaseAreReportedForOneFrame) {
    auto pointer = std::make_shared<ManualPointer>();
    runtime->SetPointerSource(pointer);
    EXPECT_EQ(Frame(), (Seen{false, false, false}));
    pointer->Press({10, 20});
    EXPECT_EQ(Frame(), (Seen{true, true, false}));
    // Nothing happened on the source since the last tick, so pressed drops while held stays.
    EXPECT_EQ(Frame(), (Seen{true, false, false}));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    pointer->Release();
    // The frame that reports the release already counts as not held.
    EXPECT_EQ(Frame(), (Seen{false, false, true}));
    EXPECT_EQ(Frame(), (Seen{false, false, false}));
}

TEST_F(InputTest, ATapShorterThanAFrameIsNotLost) {
    auto pointer = std::make_shared<ManualPointer>();
    runtime->SetPointerSource(pointer);
    // Both calls fall between two ticks, so the pointer is up again when the frame looks at it.
    // Comparing the held state of two frames would show no change; the press has to be remembered
    // until a frame has reported it.
    pointer->Press();
    pointer->Release();
    EXPECT_EQ(Frame(), (Seen{false, true, true}));
}

TEST_F(InputTest, ATimelineDrivesThePointerBySimulatedTime) {
    InputTimeline timeline;
    std::string error;
    ASSERT_TRUE(
        InputTimeline::Parse("# a tap, then a hold\n"
                             "0.05 down 270 700\n"
                             "0.06 up\n"
                             "\n"
                             "0.5 down 100 100\n"
                             "0.6 move 120 110\n"
                             "1.0 up\n",
                             timeline, error))
        << error;
    runtime->SetPointerSource(std::make_shared<InputTimeline>(timeline));
    int presses = 0, releases = 0, heldFrames = 0;
    Vec2 lastHeldAt{};
    // 90 frames at 1/60 s cover 1.5 s, past the last event at 1.0 s, so both releases are reached.
    for (int i = 0; i < 90; ++i) {
        const Seen s = Frame();
        presses += s.pressed;
        releases += s.released;
        if (s.held) {
            // The position is taken only while held, so the value left after the loop is that of
            // the hold after its move at 0.6 s, not that of the tap.
            ++heldFrames;
            lastHeldAt = Input::PointerPosition();
        }
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
    // The hold from 0.5 to 1.0 s is 30 frames of 1/60 s. The tolerance leaves room for rounding at
    // its two ends and for the tap of 0.01 s, which is shorter than a frame and may or may not be
    // seen as held.
    EXPECT_NEAR(heldFrames, 30, 1);
    EXPECT_EQ(lastHeldAt, (Vec2{120, 110}));
}

TEST_F(InputTest, ABareDownPressesWhereThePointerIsAndKeysComeInTheirFrame) {
    InputTimeline timeline;
    std::string error;
    ASSERT_TRUE(
        InputTimeline::Parse("0.01 move 40 50\n"
                             "0.05 down\n"
                             "0.05 key 3\n"
                             "0.2 up\n",
                             timeline, error))
        << error;
    runtime->SetPointerSource(std::make_shared<InputTimeline>(timeline));
    int keyFrames = 0;
    // 20 frames cover about 0.33 s, enough to pass the release at 0.2 s and to show that the key
    // does not come back.
    for (int i = 0; i < 20; ++i) {
        const Seen s = Frame();
        // A down without coordinates keeps the position that the move at 0.01 s set.
        if (s.pressed) {
            EXPECT_EQ(Input::PointerPosition(), (Vec2{40, 50}));
        }
        if (Input::KeyPressed("3")) {
            ++keyFrames;
            EXPECT_EQ(Input::KeysPressed(), std::vector<std::string>{"3"});
        }
        // Checked in each frame, so a key that the timeline does not name must stay unpressed
        // throughout.
        EXPECT_FALSE(Input::KeyPressed("1"));
    }
    EXPECT_EQ(keyFrames, 1) << "a key is pressed in one frame only";
}

// A recorded run: its header, events by frame among timed ones, what the
// recording showed and where it ended.
TEST_F(InputTest, RecordedEventsApplyByFrameNumberBeforeTheTimedOnesOfTheirFrame) {
    InputTimeline timeline;
    std::string error;
    // The lines are not in playing order: the timed release stands before the key of frame 4. Five
    // frames reach 0.083 s and six reach 0.1 s, so an event at 0.09 s first comes due in frame 6.
    ASSERT_TRUE(
        InputTimeline::Parse("seed 42\nstep 0.0166666675\nscreen 180 320\n"
                             "frame 3 move 10 20\nframe 3 down\n"
                             "0.09 up\n"  // frame 6 at 1/60 s
                             "frame 4 key 5\n"
                             "frame 3 check menu MainMenu\nframe 9 end\n",
                             timeline, error))
        << error;
    EXPECT_EQ(timeline.Seed(), 42u);
    EXPECT_EQ(timeline.Step(), 1.0f / 60.0f) << "nine digits give the same float back";
    EXPECT_EQ(timeline.ScreenSize(), (Vec2{180, 320}));
    EXPECT_EQ(timeline.EndFrame(), 9);
    ASSERT_EQ(timeline.Checks().size(), 1u);
    EXPECT_EQ(timeline.Checks()[0].frame, 3);
    EXPECT_EQ(timeline.Checks()[0].value, "MainMenu");

    runtime->SetPointerSource(std::make_shared<InputTimeline>(timeline));
    std::vector<Seen> seen;
    std::vector<bool> keyFive;
    // Frames count from 1 but the vectors from 0, so seen[2] is frame 3 and keyFive[3] is frame 4.
    // Stopping at 7 shows one frame after the release.
    for (int frame = 1; frame <= 7; ++frame) {
        seen.push_back(Frame());
        keyFive.push_back(Input::KeyPressed("5"));
    }
    EXPECT_EQ(seen[1], (Seen{false, false, false}));
    EXPECT_EQ(seen[2], (Seen{true, true, false})) << "frame 3";
    // Read after frame 7: no event after frame 3 moves the pointer, so it is still where the move
    // put it.
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    EXPECT_EQ(keyFive, (std::vector<bool>{false, false, false, true, false, false, false}));
    EXPECT_EQ(seen[5], (Seen{false, false, true})) << "the timed release in frame 6";
}

// Events by frame carry no time: whatever the order of the file's lines, the
// timed events are listed first by time, then the events by frame by frame
// number. Key names are kept as written, bytes that are not text included.
TEST(InputTimelineTest, TimedEventsComeFirstByTimeThenFrameEventsByFrame) {
    InputTimeline timeline;
    std::string error;
    ASSERT_TRUE(
        InputTimeline::Parse("frame 9 up\n"
                             "0.5 key \xff\xff\n"
                             "frame 01333333 key \xff\xff\xff\xff\n"
                             "0.25 down 1 2\n"
                             "frame 3 down\n",
                             timeline, error))
        << error;
    using Kind = InputTimeline::Event::Kind;
    // Holds just the event fields compared here, with equality, so that the whole list can be
    // checked at once. Positions are left out.
    struct Seen {
        Kind kind;
        double time;
        std::optional<std::int64_t> frame;
        std::string key;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const InputTimeline::Event& e : timeline.Events()) {
        seen.push_back({e.kind, e.time, e.frame, e.key});
    }
    // Events by frame have the time 0.0, so sorting on time alone would put them before 0.25;
    // whether a frame is set has to decide first. The leading zero of 01333333 does not make it
    // octal: it is read as 1333333, not 374491.
    EXPECT_EQ(seen, (std::vector<Seen>{{Kind::Down, 0.25, std::nullopt, ""},
                                       {Kind::Key, 0.5, std::nullopt, "\xff\xff"},
                                       {Kind::Down, 0.0, 3, ""},
                                       {Kind::Up, 0.0, 9, ""},
                                       {Kind::Key, 0.0, 1333333, "\xff\xff\xff\xff"}}));
}

// A press and a release written at one time must not swap on replay. Enough
// events share each time and each frame that a sort which is not stable
// would reorder them.
TEST(InputTimelineTest, EventsThatShareATimeOrAFrameKeepTheirFileOrder) {
    std::string text;
    std::vector<std::string> written;
    for (int i = 0; i < 24; ++i) {
        text += "0.5 key t" + std::to_string(i) + "\n";
        written.push_back("t" + std::to_string(i));
    }
    for (int i = 0; i < 24; ++i) {
        text += "frame 3 key f" + std::to_string(i) + "\n";
        written.push_back("f" + std::to_string(i));
    }
    // These two come last in the text but belong before the keys of their groups, so the events
    // are not in order as written and have to be sorted.
    text += "0.25 down 1 2\nframe 2 up\n";
    InputTimeline timeline;
    std::string error;
    ASSERT_TRUE(InputTimeline::Parse(text, timeline, error)) << error;
    // Leaves out the down and the up, so what remains must equal the names in the order they were
    // written.
    std::vector<std::string> keys;
    for (const InputTimeline::Event& e : timeline.Events()) {
        if (e.kind == InputTimeline::Event::Kind::Key) {
            keys.push_back(e.key);
        }
    }
    EXPECT_EQ(keys, written);
}

TEST(InputTimelineTest, MalformedLinesAreRefusedWithTheirNumber) {
    // Pairs a text with a fragment that its error must contain. Several numbers lie just past a
    // limit: 9223372036854775808 is 2^63, one above the largest signed 64-bit value, 2147483648 is
    // 2^31, one above the largest signed 32-bit value, and 1e39 is above the largest float, about
    // 3.4e38.
    const std::pair<const char*, const char*> cases[] = {
        {"1.0 down 1 2\nsoon up\n", "line 2"},
        {"1.0 jump\n", "line 1: unknown event \"jump\""},
        {"1.0 move 3\n", "line 1: \"move\" needs x and y"},
        {"-1 up\n", "line 1"},
        {"1.0 up now\n", "line 1: unexpected \"now\""},
        {"1.0 down abc def\n", "line 1: \"down\" needs x and y"},
        {"1.0 down 5\n", "line 1: \"down\" needs x and y"},
        {"3.38up\n", "line 1"},
        {"1.0 key\n", "line 1: \"key\" needs one key name"},
        {"1.0 key 1 2\n", "line 1: \"key\" needs one key name"},
        {"nan up\n", "line 1"},
        {"1 down 1e39 5\n", "line 1: \"down\" needs x and y"},
        {"seed -3\n", "line 1: \"seed\" needs one whole number"},
        {"seed 1\nseed 2\n", "line 2: a second \"seed\" line"},
        {"step 0\n", "line 1: \"step\" needs seconds from 0.0001 to 1"},
        // The edges of the numbers: ranges as the command line's options,
        // whole numbers read exactly, decimal only.
        {"step 1e-300\n", "line 1: \"step\" needs seconds from 0.0001 to 1"},
        {"step 0x1p-4\n", "line 1: \"step\" needs seconds"},
        {"seed 9223372036854775808\n", "line 1: \"seed\" needs one whole number"},
        {"seed 0x10\n", "line 1: \"seed\" needs one whole number"},
        {"frame 9223372036854775807 end\n", "line 1: expected \"frame <number>"},
        {"frame 4611686018427387904 end\n", "line 1: expected \"frame <number>"},
        {"frame 2147483648 up\n", "line 1: expected \"frame <number>"},
        {"frame 0x10 up\n", "line 1: expected \"frame <number>"},
        {"frame 1e3 up\n", "line 1: expected \"frame <number>"},
        {"frame 0 end\n", "line 1: \"end\" needs a frame of 1 or more"},
        {"0x1p1 up\n", "line 1: expected \"<seconds>"},
        {"1e8 up\n", "line 1: expected \"<seconds>"},
        {"inf up\n", "line 1: expected \"<seconds>"},
        {"1 down 0x10 5\n", "line 1: \"down\" needs x and y"},
        {"screen 8 960\n", "line 1: \"screen\" needs a width and a height in pixels, from 16"},
        {"screen 540\n", "line 1: \"screen\" needs a width and a height"},
        {"frame 1.5 up\n", "line 1: expected \"frame <number>"},
        {"frame 3\n", "line 1: expected \"frame <number>"},
        {"frame 3 jump\n", "line 1: unknown event \"jump\""},
        {"frame 3 check menu\n", "line 1: \"check\" needs a name and a value"},
        {"frame 3 end now\n", "line 1: unexpected \"now\""},
    };
    for (const auto& [text, message] : cases) {
        InputTimeline timeline;
        std::string error;
        EXPECT_FALSE(InputTimeline::Parse(text, timeline, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    InputTimeline blank;
    std::string none;
    EXPECT_TRUE(InputTimeline::Parse("\v\n \f \n", blank, none)) << "blank lines of any spacing";
    EXPECT_TRUE(blank.Events().empty());
    InputTimeline timeline;
    std::string error;
    // A file that cannot be read is reported by its path, as there is no line to name.
    EXPECT_FALSE(InputTimeline::Load("/nonexistent/timeline.txt", timeline, error));
    EXPECT_NE(error.find("/nonexistent/timeline.txt"), std::string::npos);
}

TEST(InputTimelineTest, TheNumbersAtTheEdgesOfTheirRangesAreReadExactly) {
    InputTimeline timeline;
    std::string error;
    // The counterpart of the refused edges: 2^63 - 1 as a seed and 2^31 - 1 as a frame are still
    // accepted. Decimal numbers may have a leading plus, no digit before the point, or an exponent
    // with either case of e.
    ASSERT_TRUE(
        InputTimeline::Parse("seed 9223372036854775807\nstep 0.0001\nscreen 16 8192\n"
                             "frame 2147483647 end\n10000000 up\n+1.5e-1 down .5 -2E1\n",
                             timeline, error))
        << error;
    EXPECT_EQ(timeline.Seed(), 9223372036854775807ULL);
    EXPECT_EQ(timeline.Step(), 0.0001f);
    EXPECT_EQ(timeline.EndFrame(), 2147483647);
    ASSERT_EQ(timeline.Events().size(), 2u);
    // The event at 0.15 s is written last but sorted first. Event times are compared as doubles,
    // while the step and the positions are floats.
    EXPECT_EQ(timeline.Events()[0].time, 0.15);
    EXPECT_EQ(timeline.Events()[0].position.y, -20.0f);
    EXPECT_EQ(timeline.Events()[1].time, 1e7);
}

// Only a regular file of at most 16 MB is read: a folder or a device such
// as /dev/zero would play an empty timeline or never end.
TEST(InputTimelineTest, LoadsOnlyARegularFileOfAtMost16Megabytes) {
    const auto folder = UniqueTempPath("claw_timeline_load");
    std::filesystem::create_directories(folder);
    const auto large = folder / "large.txt";
    {
        std::ofstream out(large);
        const std::string line = "1.0 up\n";
        // Writes as long as the size so far is not above the limit, so the file ends just over it:
        // 2396746 lines of 7 bytes make 16777222 bytes, 6 more than 16 MB. The block around the
        // stream closes it, so the whole file is on disk before Load looks at it.
        for (std::size_t size = 0; size <= 16u * 1024u * 1024u; size += line.size()) {
            out << line;
        }
    }
    const std::pair<std::string, std::string> cases[] = {
        {folder.string(), folder.string() + ": it is a folder, not a file"},
        {"/dev/zero", "/dev/zero: it is not a regular file"},
        {large.string(), large.string() + ": it is 16.0 MB, above the limit of 16 MB"},
    };
    for (const auto& [path, message] : cases) {
        InputTimeline timeline;
        std::string error;
        EXPECT_FALSE(InputTimeline::Load(path, timeline, error)) << path;
        // The whole message is compared, so a change of wording or of the rounding to 16.0 has to
        // be made here too.
        EXPECT_EQ(error, message);
    }
    // The checks above do not end the test when they fail, so the large file is removed either
    // way.
    std::filesystem::remove_all(folder);
}

}  // namespace
