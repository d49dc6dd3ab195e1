/*
 * Collects named durations in one process-wide profile and formats them as text. Enable sets the
 * origin that totals count from; the recording calls add nothing while it is off.
 */
#include "engine/runtime/startup_profile.hpp"

#include <fmt/format.h>

namespace Engine::StartupProfile {
namespace {
struct Profile {
    bool enabled = false;
    std::chrono::steady_clock::time_point origin;
    std::vector<Entry> entries;
};
Profile& Current() {
    static Profile profile;
    return profile;
}
}  // namespace

void Enable(std::chrono::steady_clock::time_point origin) {
    Current().enabled = true;
    Current().origin = origin;
}

bool Enabled() {
    return Current().enabled;
}

void Disable() {
    Current().enabled = false;
}

void Record(std::string step, double seconds) {
    if (Enabled()) {
        Current().entries.push_back({std::move(step), seconds});
    }
}

void RecordTotal(std::string step) {
    // The total is one more entry beside the steps it spans, so adding up the entries would count
    // that time twice.
    Record(
        std::move(step),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Current().origin).count());
}

const std::vector<Entry>& Entries() {
    return Current().entries;
}

std::string Report() {
    std::string text;
    for (const Entry& e : Entries()) {
        // 0.0125 s becomes 12.50 ms, right-aligned to nine characters.
        text += fmt::format("{0:>9.2f} ms  {1}\n", e.seconds * 1000.0, e.step);
    }
    return text;
}

}  // namespace Engine::StartupProfile
