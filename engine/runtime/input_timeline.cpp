#include "engine/runtime/input_timeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

// The whole token as a finite number; "3.38up" and "abc" are not numbers.
bool ParseNumber(const std::string& token, double& out) {
    if (token.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && errno == 0 && std::isfinite(out);
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream fields(line);
    for (std::string token; fields >> token;) {
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace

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
        const std::vector<std::string> tokens = Tokens(line);
        Event event;
        if (tokens.size() < 2 || !ParseNumber(tokens[0], event.time) || event.time < 0.0) {
            error =
                fmt::format("line {0}: expected \"<seconds> down|up|move|key ...\"", lineNumber);
            return false;
        }
        const std::string& kind = tokens[1];
        const std::size_t arguments = tokens.size() - 2;
        if (kind == "down" || kind == "move") {
            event.kind = kind == "down" ? Event::Kind::Down : Event::Kind::Move;
            const bool bareDown = kind == "down" && arguments == 0;
            double x = 0.0, y = 0.0;
            if (!bareDown &&
                (arguments != 2 || !ParseNumber(tokens[2], x) || !ParseNumber(tokens[3], y))) {
                error =
                    fmt::format("line {0}: \"{1}\" needs x and y, two numbers", lineNumber, kind);
                return false;
            }
            event.hasPosition = !bareDown;
            event.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (kind == "up") {
            event.kind = Event::Kind::Up;
            if (arguments != 0) {
                error = fmt::format("line {0}: unexpected \"{1}\"", lineNumber, tokens[2]);
                return false;
            }
        } else if (kind == "key") {
            event.kind = Event::Kind::Key;
            if (arguments != 1) {
                error = fmt::format("line {0}: \"key\" needs one key name", lineNumber);
                return false;
            }
            event.key = tokens[2];
        } else {
            error = fmt::format("line {0}: unknown event \"{1}\"", lineNumber, kind);
            return false;
        }
        events.push_back(std::move(event));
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
                _pointer.Press(e.hasPosition ? e.position : _pointer.Position());
                break;
            case Event::Kind::Up:
                _pointer.Release();
                break;
            case Event::Kind::Move:
                _pointer.MoveTo(e.position);
                break;
            case Event::Kind::Key:
                _pointer.PressKey(e.key);
                break;
        }
    }
    return _pointer.Sample(time);
}

}  // namespace Engine
