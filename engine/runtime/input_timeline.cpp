/*
 * Turns timeline text into sorted events, checks and run settings, then plays the events back as
 * pointer samples. Load reads a file and hands its text to Parse, which fills a fresh timeline and
 * replaces the caller's only when every line is good. Timed and frame-numbered events share one
 * vector in two sorted sections, each with its own cursor. Sample moves both cursors past the
 * events that are due and feeds those to a ManualPointer, whose position and held state last
 * between samples. The cursors only move forward, so playing from the start again takes a newly
 * parsed timeline.
 */
#include "engine/runtime/input_timeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/runtime/decimal_number.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "engine/runtime/whole_file.hpp"

namespace Engine {

namespace {

// The line's words, split at spaces, tabs, vertical tabs, form feeds and
// carriage returns.
std::vector<std::string> Tokens(std::string_view line) {
    // isspace is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> tokens;
    for (auto at = line.begin(); at != line.end();) {
        const auto start = std::find_if_not(at, line.end(), blank);
        at = std::find_if(start, line.end(), blank);
        // Blanks at the end of a line leave both iterators at the end; the test keeps that from
        // adding an empty word, so every token has at least one character.
        if (start != at) {
            tokens.emplace_back(start, at);
        }
    }
    return tokens;
}

}  // namespace

namespace {

// The event named by tokens[at] and its arguments after it.
bool ParseEvent(const std::vector<std::string>& tokens, std::size_t at, int lineNumber,
                InputTimeline::Event& event, std::string& error) {
    using Kind = InputTimeline::Event::Kind;
    const std::string& kind = tokens[at];
    // Words after the event name: "1.0 down 270 700" has four tokens and `at` 1, which leaves 2.
    // Callers check that tokens[at] exists before calling.
    const std::size_t arguments = tokens.size() - at - 1;
    if (kind == "down" || kind == "move") {
        event.kind = kind == "down" ? Kind::Down : Kind::Move;
        const bool bareDown = kind == "down" && arguments == 0;
        double x = 0.0, y = 0.0;
        // Screen pixels: the numbers must fit a float, as the pointer keeps them.
        const auto pixels = [](const std::string& token, double& out) {
            return ReadDecimalReal(token, -1e9, 1e9, out);
        };
        // The count is tested before the two tokens are read; in any other order a short line
        // would index past the end.
        if (!bareDown &&
            (arguments != 2 || !pixels(tokens[at + 1], x) || !pixels(tokens[at + 2], y))) {
            error = fmt::format("line {0}: \"{1}\" needs x and y, two numbers", lineNumber, kind);
            return false;
        }
        event.hasPosition = !bareDown;
        event.position = {static_cast<float>(x), static_cast<float>(y)};
    } else if (kind == "up") {
        event.kind = Kind::Up;
        if (arguments != 0) {
            error = fmt::format("line {0}: unexpected \"{1}\"", lineNumber, tokens[at + 1]);
            return false;
        }
    } else if (kind == "key") {
        event.kind = Kind::Key;
        if (arguments != 1) {
            error = fmt::format("line {0}: \"key\" needs one key name", lineNumber);
            return false;
        }
        // The name is taken as written, without a check against known keys, so a misspelt one
        // parses and simply matches no query for the intended key.
        event.key = tokens[at + 1];
    } else {
        error = fmt::format("line {0}: unknown event \"{1}\"", lineNumber, kind);
        return false;
    }
    return true;
}

}  // namespace

bool InputTimeline::Parse(std::string_view text, InputTimeline& out, std::string& error) {
    // Everything is collected here and moved to `out` at the very end, so a failed parse leaves
    // the caller's timeline as it was.
    InputTimeline parsed;
    std::vector<Event> timed, byFrame;
    int lineNumber = 0;
    // True for the first line of its kind. Callers ask before reading the value, so a repeated
    // line is reported as a repeat even when its value is malformed too.
    const auto once = [&](bool alreadySet, const char* what) {
        if (alreadySet) {
            error = fmt::format("line {0}: a second \"{1}\" line", lineNumber, what);
        }
        return !alreadySet;
    };
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline makes find return npos, which min clamps to the text's
        // size; `start` then lands one past the size and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Blank is whatever splitting into words leaves nothing of (a vertical
        // tab or form feed included).
        const std::vector<std::string> tokens = Tokens(line);
        // '#' starts a comment only as the first character of the first word. After an event it is
        // an ordinary word, so "2.5 up # done" is refused as having an unexpected "#".
        if (tokens.empty() || tokens[0][0] == '#') {
            continue;
        }
        const std::string& head = tokens[0];
        long long whole = 0;
        double number = 0.0;
        if (head == "seed") {
            if (!once(parsed._seed.has_value(), "seed")) {
                return false;
            }
            if (tokens.size() != 2 ||
                !ReadDecimalWhole(tokens[1], 0, TimelineLimits::MaxSeed, whole)) {
                error = fmt::format("line {0}: \"seed\" needs one whole number from 0 to {1}",
                                    lineNumber, TimelineLimits::MaxSeed);
                return false;
            }
            parsed._seed = static_cast<std::uint64_t>(whole);
        } else if (head == "step") {
            if (!once(parsed._step.has_value(), "step")) {
                return false;
            }
            if (tokens.size() != 2 || !ReadDecimalReal(tokens[1], TimelineLimits::MinStep,
                                                       TimelineLimits::MaxStep, number)) {
                error = fmt::format("line {0}: \"step\" needs seconds from {1} to {2}", lineNumber,
                                    TimelineLimits::MinStep, TimelineLimits::MaxStep);
                return false;
            }
            parsed._step = static_cast<float>(number);
        } else if (head == "screen") {
            if (!once(parsed._screen.has_value(), "screen")) {
                return false;
            }
            long long w = 0, h = 0;
            constexpr long long least = TimelineLimits::MinScreen, most = TimelineLimits::MaxScreen;
            if (tokens.size() != 3 || !ReadDecimalWhole(tokens[1], least, most, w) ||
                !ReadDecimalWhole(tokens[2], least, most, h)) {
                error = fmt::format(
                    "line {0}: \"screen\" needs a width and a height in pixels, from {1} to {2}",
                    lineNumber, least, most);
                return false;
            }
            parsed._screen = Vec2{static_cast<float>(w), static_cast<float>(h)};
        } else if (head == "frame") {
            // Three words are the least a frame line can have, which makes tokens[1] and tokens[2]
            // valid below.
            if (tokens.size() < 3 ||
                !ReadDecimalWhole(tokens[1], 0, TimelineLimits::MaxFrame, whole)) {
                error = fmt::format(
                    "line {0}: expected \"frame <number> down|up|move|key|check|end ...\", the "
                    "number from 0 to {1}",
                    lineNumber, TimelineLimits::MaxFrame);
                return false;
            }
            if (tokens[2] == "check") {
                // Name and value are one word each, as in "frame 140 check menu GameMenu"; a value
                // with a space in it makes six tokens and is refused.
                if (tokens.size() != 5) {
                    error = fmt::format("line {0}: \"check\" needs a name and a value", lineNumber);
                    return false;
                }
                parsed._checks.push_back({whole, tokens[3], tokens[4]});
            } else if (tokens[2] == "end") {
                if (!once(parsed._endFrame.has_value(), "end")) {
                    return false;
                }
                if (tokens.size() != 3) {
                    error = fmt::format("line {0}: unexpected \"{1}\"", lineNumber, tokens[3]);
                    return false;
                }
                // A run of no frames, as --frames 0, is no run.
                if (whole == 0) {
                    error = fmt::format("line {0}: \"end\" needs a frame of 1 or more", lineNumber);
                    return false;
                }
                parsed._endFrame = whole;
            } else {
                Event event;
                event.frame = whole;
                if (!ParseEvent(tokens, 2, lineNumber, event, error)) {
                    return false;
                }
                byFrame.push_back(std::move(event));
            }
        } else {
            // Any other first word has to be a time in seconds, so a misspelt "seed" or "step"
            // ends up with this error as well.
            Event event;
            if (tokens.size() < 2 ||
                !ReadDecimalReal(head, 0.0, TimelineLimits::MaxSeconds, event.time)) {
                error = fmt::format(
                    "line {0}: expected \"<seconds> down|up|move|key ...\", the seconds from 0 "
                    "to {1}",
                    lineNumber, TimelineLimits::MaxSeconds);
                return false;
            }
            if (!ParseEvent(tokens, 1, lineNumber, event, error)) {
                return false;
            }
            timed.push_back(std::move(event));
        }
    }
    // The sort must be stable: a "down" and an "up" at the same time keep their file order, and
    // swapping them would leave the pointer held.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    // Only events whose frame was set go into byFrame, so dereferencing the optional is valid
    // here.
    std::stable_sort(byFrame.begin(), byFrame.end(),
                     [](const Event& a, const Event& b) { return *a.frame < *b.frame; });
    std::stable_sort(parsed._checks.begin(), parsed._checks.end(),
                     [](const Check& a, const Check& b) { return a.frame < b.frame; });
    // Both indexes are read before `timed` is moved from. With 3 timed and 2 frame events, the
    // timed ones take 0 to 2, the frame ones 3 and 4, and both indexes are 3.
    parsed._firstFrameEvent = timed.size();
    parsed._nextFrameEvent = timed.size();
    parsed._events = std::move(timed);
    parsed._events.insert(parsed._events.end(), std::make_move_iterator(byFrame.begin()),
                          std::make_move_iterator(byFrame.end()));
    out = std::move(parsed);
    return true;
}

bool InputTimeline::Load(const std::string& path, InputTimeline& out, std::string& error) {
    std::string text, why;
    const WholeFileRead read = ReadWholeFile(path, kMaxInputFileBytes, text, why);
    if (read != WholeFileRead::Ok) {
        // For these two results `why` is used as the whole reason; the others get "cannot be read"
        // in front of it.
        error = read == WholeFileRead::NotRegular || read == WholeFileRead::TooLarge
                    ? fmt::format("{0}: {1}", path, why)
                    : fmt::format("{0}: cannot be read: {1}", path, why);
        return false;
    }
    if (!Parse(text, out, error)) {
        error = fmt::format("{0}: {1}", path, error);
        return false;
    }
    return true;
}

PointerSample InputTimeline::Sample(double time) {
    // Without a runtime the frame counts as 0, so only events for frame 0 apply by number, while
    // timed events still follow `time`.
    const std::int64_t frame = Runtime::Exists() ? Time::FrameCount() : 0;
    // Pointers into _events stay valid because nothing below changes the vector.
    std::vector<const Event*> due;
    // Comparing with <= lets an event whose frame was skipped apply in the next sampled one.
    while (_nextFrameEvent < _events.size() && *_events[_nextFrameEvent].frame <= frame) {
        due.push_back(&_events[_nextFrameEvent++]);
    }
    // The slack absorbs rounding in a time summed from steps: ten additions of 0.1 give just under
    // 1.0, and an event at 1.0 must still fire in that frame.
    while (_next < _firstFrameEvent && _events[_next].time <= time + 1e-9) {
        due.push_back(&_events[_next++]);
    }
    for (const Event* event : due) {
        const Event& e = *event;
        switch (e.kind) {
            case Event::Kind::Down:
                // A bare "down" reads the position at this point in the loop, so a "move" applied
                // earlier in the same frame decides where it presses.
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
    // Taken after all due events, so a "down" and "up" due together arrive in one sample with both
    // flags set and held false.
    return _pointer.Sample(time);
}

}  // namespace Engine
