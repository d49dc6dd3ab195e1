/*
 * Collects timed start-up steps in one process-wide list and formats them as text. Step scopes
 * feed it through Record, which drops them while recording is off.
 */
#include "engine/runtime/startup_profile.hpp"

#include <fmt/format.h>

namespace Engine::StartupProfile {
namespace {
struct Profile {
    bool enabled = false;
    std::vector<Entry> entries;
};
Profile& Current() {
    static Profile profile;
    return profile;
}
}  // namespace

void Enable() {
    Current().enabled = true;
}

bool Enabled() {
    return Current().enabled;
}

void Disable() {
    Current().enabled = false;
}

void Record(std::string step, double seconds) {
    // Also drops a Step that began while recording was on but ends after Disable.
    if (Enabled()) {
        Current().entries.push_back({std::move(step), seconds});
    }
}

const std::vector<Entry>& Entries() {
    return Current().entries;
}

std::string Report() {
    std::string text;
    for (const Entry& e : Entries()) {
        // A step of 0.0125 s prints as 12.50, right-aligned in nine characters.
        text += fmt::format("{0:>9.2f} ms  {1}\n", e.seconds * 1000.0, e.step);
    }
    return text;
}

}  // namespace Engine::StartupProfile
