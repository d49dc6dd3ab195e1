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

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/input.hpp"

namespace Engine {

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
    };

    // Parses timeline text; on a malformed line returns false and sets `error`
    // to a message naming the line.
    static bool Parse(std::string_view text, InputTimeline& out, std::string& error);
    // Reads and parses a file; `error` names the file on failure.
    static bool Load(const std::string& path, InputTimeline& out, std::string& error);

    const std::vector<Event>& Events() const { return _events; }
    PointerSample Sample(double time) override;

private:
    std::vector<Event> _events;
    std::size_t _next = 0;
    ManualPointer _pointer;
};

}  // namespace Engine
