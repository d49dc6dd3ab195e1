#pragma once
// The steps of a program's start, timed, so that the program can report
// where its time to the first frame goes. Recording is off until a program
// enables it; then each timed scope adds one line, in the order they end.
//
//   const auto started = std::chrono::steady_clock::now();  // main's first line
//   Engine::StartupProfile::Enable(started);
//   { Engine::StartupProfile::Step step("font atlas"); font.Load(path); }
//   Engine::StartupProfile::RecordTotal("total: to the end of the first frame");
//   fmt::print("{0}", Engine::StartupProfile::Report());

#include <chrono>
#include <string>
#include <vector>

namespace Engine::StartupProfile {

struct Entry {
    std::string step;
    double seconds = 0.0;
};

// Starts recording; `origin` is the start of the program, which totals are
// measured from.
void Enable(std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now());
bool Enabled();
// Stops recording (the start is over); the entries stay.
void Disable();
void Record(std::string step, double seconds);
// Records the time from the origin to now.
void RecordTotal(std::string step);
const std::vector<Entry>& Entries();
// One line per step, in milliseconds.
std::string Report();

// Times its own scope while recording is on.
class Step {
public:
    explicit Step(const char* name) : _name(Enabled() ? name : nullptr) {
        if (_name != nullptr) {
            _begin = std::chrono::steady_clock::now();
        }
    }
    ~Step() {
        if (_name != nullptr) {
            Record(
                _name,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - _begin).count());
        }
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    const char* _name;
    std::chrono::steady_clock::time_point _begin;
};

}  // namespace Engine::StartupProfile
