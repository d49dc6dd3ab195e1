#include "engine/runtime/input_timeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

bool InputTimeline::Parse(std::string_view text, InputTimeline& out, std::string& error) {
    std::vector<Event> events;
    std::istringstream stream{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(stream, line)) {
        ++lineNumber;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Event event;
        std::string kind;
        if (!(fields >> event.time >> kind) || event.time < 0.0) {
            error = fmt::format("line {0}: expected \"<seconds> down|up|move [x y]\"", lineNumber);
            return false;
        }
        if (kind == "down" || kind == "move") {
            event.kind = kind == "down" ? Event::Kind::Down : Event::Kind::Move;
            if (!(fields >> event.position.x >> event.position.y)) {
                if (kind == "move") {
                    error = fmt::format("line {0}: \"move\" needs x and y", lineNumber);
                    return false;
                }
                event.position = {};
            }
        } else if (kind == "up") {
            event.kind = Event::Kind::Up;
        } else {
            error = fmt::format("line {0}: unknown event \"{1}\"", lineNumber, kind);
            return false;
        }
        std::string extra;
        if (fields >> extra) {
            error = fmt::format("line {0}: unexpected \"{1}\"", lineNumber, extra);
            return false;
        }
        events.push_back(event);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    out = InputTimeline();
    out._events = std::move(events);
    return true;
}

bool InputTimeline::Load(const std::string& path, InputTimeline& out, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = fmt::format("{0}: cannot be read", path);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), out, error)) {
        error = fmt::format("{0}: {1}", path, error);
        return false;
    }
    return true;
}

PointerSample InputTimeline::Sample(double time) {
    while (_next < _events.size() && _events[_next].time <= time + 1e-9) {
        const Event& e = _events[_next++];
        switch (e.kind) {
            case Event::Kind::Down:
                _pointer.Press(e.position);
                break;
            case Event::Kind::Up:
                _pointer.Release();
                break;
            case Event::Kind::Move:
                _pointer.MoveTo(e.position);
                break;
        }
    }
    return _pointer.Sample(time);
}

}  // namespace Engine
