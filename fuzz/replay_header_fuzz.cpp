// Fuzzes the header of a recording, the lines a replay takes its run from:
// the input is up to five fields, one per line (seed, step, width, height,
// last frame), set into "seed S / step T / screen W H / frame N end". A
// refusal is the expected answer to a bad field; a header it accepts must
// hold each number exactly as written, in decimal, within the range of the
// command-line option it stands for (a seed of 2^63 read through a double,
// a step of 1e-300 or an end frame of 2^62 broke this once).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/input_timeline.hpp"

namespace {

using Limits = Engine::TimelineLimits;

// A whole number of 0 or more as written, without its sign ("+5", "-0")
// and leading zeros.
std::string Canonical(std::string text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.erase(0, 1);
    }
    const std::size_t digits = text.find_first_not_of('0');
    return digits == std::string::npos ? "0" : text.substr(digits);
}

bool IsDecimalText(const std::string& text) {
    return text.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (fields.size() < 5) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        fields.emplace_back(input.substr(at, end - at));
        at = end + 1;
        if (end == input.size()) {
            break;
        }
    }
    fields.resize(5, "1");
    for (const std::string& field : fields) {
        // One token per field: spaces would only make other lines.
        if (field.empty() || field.find_first_of(" \t\v\f\r\n#") != std::string::npos) {
            return 0;
        }
    }
    const std::string header = "seed " + fields[0] + "\nstep " + fields[1] + "\nscreen " +
                               fields[2] + " " + fields[3] + "\nframe " + fields[4] + " end\n";
    Engine::InputTimeline timeline;
    std::string error;
    if (!Engine::InputTimeline::Parse(header, timeline, error)) {
        return 0;
    }
    for (const std::string& field : fields) {
        if (!IsDecimalText(field)) {
            std::abort();  // hexadecimal, "inf" or another spelling got in
        }
    }
    const auto seed = timeline.Seed();
    const auto step = timeline.Step();
    const auto screen = timeline.ScreenSize();
    const auto last = timeline.EndFrame();
    if (!seed || !step || !screen || !last) {
        std::abort();
    }
    if (*seed > static_cast<std::uint64_t>(Limits::MaxSeed) ||
        std::to_string(*seed) != Canonical(fields[0])) {
        std::abort();
    }
    if (!(*step >= static_cast<float>(Limits::MinStep) &&
          *step <= static_cast<float>(Limits::MaxStep))) {
        std::abort();
    }
    for (const float side : {screen->x, screen->y}) {
        if (!(side >= Limits::MinScreen && side <= Limits::MaxScreen)) {
            std::abort();
        }
    }
    if (*last < 1 || *last > Limits::MaxFrame || std::to_string(*last) != Canonical(fields[4])) {
        std::abort();
    }
    return 0;
}
