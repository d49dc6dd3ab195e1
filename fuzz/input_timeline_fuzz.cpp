// Fuzzes the input timeline parser. The input is the text of a timeline
// file. A refusal is the expected answer to a bad line; a timeline it
// accepts must hold every number within the range of its command-line
// option, list its timed events first, in time order at finite,
// non-negative times, then its events by frame in frame order, all at finite
// positions, and play through without a fault.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/runtime/input_timeline.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::InputTimeline timeline;
    std::string error;
    if (!Engine::InputTimeline::Parse(text, timeline, error)) {
        return 0;
    }
    // Every number within the range of its command-line option.
    using Limits = Engine::TimelineLimits;
    if ((timeline.Seed() && *timeline.Seed() > static_cast<std::uint64_t>(Limits::MaxSeed)) ||
        (timeline.Step() && !(*timeline.Step() >= static_cast<float>(Limits::MinStep) &&
                              *timeline.Step() <= static_cast<float>(Limits::MaxStep))) ||
        (timeline.EndFrame() &&
         (*timeline.EndFrame() < 1 || *timeline.EndFrame() > Limits::MaxFrame))) {
        std::abort();
    }
    for (const Engine::InputTimeline::Check& check : timeline.Checks()) {
        if (check.frame < 0 || check.frame > Limits::MaxFrame) {
            std::abort();
        }
    }
    // Timed events come first, by time; events by frame number follow, by
    // frame (they carry no time of their own).
    double lastTime = 0.0;
    std::int64_t lastFrame = 0;
    bool byFrame = false;
    for (const Engine::InputTimeline::Event& event : timeline.Events()) {
        if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
            std::abort();
        }
        if (event.frame) {
            if (*event.frame < lastFrame || *event.frame > Limits::MaxFrame) {
                std::abort();
            }
            lastFrame = *event.frame;
            byFrame = true;
        } else {
            if (byFrame || !std::isfinite(event.time) || event.time < lastTime ||
                event.time > Limits::MaxSeconds) {
                std::abort();
            }
            lastTime = event.time;
        }
    }
    // Frames at each event's time and just after it.
    const auto events = timeline.Events();
    for (const Engine::InputTimeline::Event& event : events) {
        (void)timeline.Sample(event.time);
        (void)timeline.Sample(event.time + 1.0 / 60.0);
    }
    return 0;
}
