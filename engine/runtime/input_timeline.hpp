#pragma once
// A pointer source for headless runs, read from a text file of timed events:
//
//   # seconds  event  [x y]
//   1.0  down  270 700
//   1.6  move  300 700
//   2.5  up
//   3.0  key  1
//
// Events apply in the first frame whose time has reached them. Blank lines and
// lines starting with '#' are ignored. docs/input_timeline.md describes it.
//
// A recorded run adds what a replay needs to reproduce its frames: the seed,
// the step and the screen size; events by frame number ("frame 181 down 270
// 600"); what the recorded run showed ("frame 140 check menu GameMenu"); and
// the frame it ended after ("frame 2400 end").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/input.hpp"

namespace Engine {

// The ranges of a timeline's numbers, which the command line's matching
// options take too: a replay's header may hold nothing the options refuse.
struct TimelineLimits {
    static constexpr long long MaxFrame = 2147483647;  // frames, as --frames
    static constexpr double MinStep = 1e-4;            // seconds, as --fixed-dt
    static constexpr double MaxStep = 1.0;
    static constexpr double MaxSeconds = 1e7;   // event times, as --seconds
    static constexpr long long MinScreen = 16;  // pixels, as --width and --height
    static constexpr long long MaxScreen = 8192;
    static constexpr long long MaxSeed = 9223372036854775807;  // as --seed
};

class InputTimeline final : public PointerSource {
public:
    struct Event {
        enum class Kind { Down, Up, Move, Key };
        double time = 0.0;
        Kind kind = Kind::Down;
        // A bare "down" has none: it presses where the pointer is.
        bool hasPosition = false;
        Vec2 position{};
        std::string key;  // for Key
        // Set for "frame N ..." events, which apply in frame N (or the
        // first frame after it) whatever its time.
        std::optional<std::int64_t> frame;
    };
    // What the recorded run showed from that frame on ("menu", "level"...).
    struct Check {
        std::int64_t frame = 0;
        std::string name;
        std::string value;
    };

    // Parses timeline text; on a malformed line returns false and sets `error`
    // to a message naming the line.
    static bool Parse(std::string_view text, InputTimeline& out, std::string& error);
    // Reads and parses a file (a regular file of at most 16 MB); `error`
    // names the file on failure.
    static bool Load(const std::string& path, InputTimeline& out, std::string& error);

    // Timed events by time, then events by frame, each in file order.
    const std::vector<Event>& Events() const { return _events; }
    const std::vector<Check>& Checks() const { return _checks; }
    std::optional<std::uint64_t> Seed() const { return _seed; }
    std::optional<float> Step() const { return _step; }
    std::optional<Vec2> ScreenSize() const { return _screen; }
    std::optional<std::int64_t> EndFrame() const { return _endFrame; }

    // Frame events apply by Time::FrameCount(), before the timed events of
    // the same frame.
    PointerSample Sample(double time) override;

private:
    std::vector<Event> _events;
    std::size_t _firstFrameEvent = 0;  // _events[0.._firstFrameEvent) are timed
    std::size_t _nextFrameEvent = 0;
    std::vector<Check> _checks;
    std::optional<std::uint64_t> _seed;
    std::optional<float> _step;
    std::optional<Vec2> _screen;
    std::optional<std::int64_t> _endFrame;
    std::size_t _next = 0;
    ManualPointer _pointer;
};

}  // namespace Engine
