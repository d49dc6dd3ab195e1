// The free functions of Time, Application, Input and Random, which read the
// current runtime.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/runtime/application.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/random.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"

namespace Engine {

namespace {
Clock& CurrentClock() {
    return Runtime::Current().GetClock();
}
const PointerInput& CurrentPointer() {
    return Runtime::Current().Pointer();
}
}  // namespace

namespace Time {
float Delta() {
    return CurrentClock().Delta();
}
float UnscaledDelta() {
    return CurrentClock().UnscaledDelta();
}
double Elapsed() {
    return CurrentClock().Elapsed();
}
double RealtimeSinceStartup() {
    return CurrentClock().Realtime();
}
std::int64_t FrameCount() {
    return CurrentClock().Frame();
}
float Scale() {
    return CurrentClock().Scale();
}
void SetScale(float scale) {
    CurrentClock().SetScale(scale);
}
float FixedDelta() {
    return CurrentClock().FixedDelta();
}
}  // namespace Time

namespace {
// A name's position is the numeric value of its RuntimePlatform, in both directions: PlatformName
// indexes the table with the enumerator and ParsePlatform casts the index back. Reordering the
// names without the enum changes what both return.
constexpr std::array<std::string_view, 6> kPlatformNames = {
    "LinuxPlayer", "WindowsPlayer", "OSXPlayer", "Android", "IPhonePlayer", "WebGLPlayer"};
}

std::string_view PlatformName(RuntimePlatform platform) {
    // A negative value wraps to a huge index when cast to size_t, so the single upper bound check
    // turns it into "Unknown" too.
    const auto index = static_cast<std::size_t>(platform);
    return index < kPlatformNames.size() ? kPlatformNames[index] : std::string_view("Unknown");
}

// The match is exact and case-sensitive; on false, `out` keeps the value it had.
bool ParsePlatform(std::string_view name, RuntimePlatform& out) {
    for (std::size_t i = 0; i < kPlatformNames.size(); ++i) {
        if (kPlatformNames[i] == name) {
            out = static_cast<RuntimePlatform>(i);
            return true;
        }
    }
    return false;
}

namespace Application {
// Accepts 1 to 64 ASCII characters with no path separator among them, so a valid name is a single
// path component; "." and ".." are refused because they name directories.
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_';
    });
}

RuntimePlatform Platform() {
    return Runtime::Current().Options().platform;
}
bool IsEditor() {
    return false;
}
bool IsQuitting() {
    // The Exists test must stay first: it keeps Current from being called when there is no
    // runtime, a state that counts as quitting.
    return !Runtime::Exists() || Runtime::Current().Quitting();
}
int TargetFrameRate() {
    return CurrentClock().TargetFrameRate();
}
void SetTargetFrameRate(int framesPerSecond) {
    CurrentClock().SetTargetFrameRate(framesPerSecond);
}
void Quit() {
    Runtime::Current().RequestQuit();
}
}  // namespace Application

void ManualPointer::Press(Vec2 position) {
    _sample.position = position;
    // A press while already held only moves the pointer and reports no second press.
    if (!_sample.held) {
        _sample.held = true;
        _sample.pressedSinceLast = true;
    }
}

void ManualPointer::Release() {
    // Only a held pointer can be released. The press flag is left alone, so Press then Release
    // between two samples yields held false with both flags set.
    if (_sample.held) {
        _sample.held = false;
        _sample.releasedSinceLast = true;
    }
}

PointerSample ManualPointer::Sample(double /*time*/) {
    // The copy is taken before the flags and keys are cleared, so each press, release or key is
    // reported by one sample only. Held and position carry over to the next.
    PointerSample out = _sample;
    _sample.pressedSinceLast = false;
    _sample.releasedSinceLast = false;
    _sample.keysPressed.clear();
    return out;
}

namespace Input {
bool PointerHeld() {
    return CurrentPointer().Held();
}
bool PointerPressed() {
    return CurrentPointer().Pressed();
}
bool PointerReleased() {
    return CurrentPointer().Released();
}
Vec2 PointerPosition() {
    return CurrentPointer().Position();
}
bool KeyPressed(std::string_view name) {
    const auto& keys = CurrentPointer().KeysPressed();
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}
const std::vector<std::string>& KeysPressed() {
    return CurrentPointer().KeysPressed();
}
}  // namespace Input

namespace Random {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
// 53 random bits as a double in [0, 1); the same on every standard library,
// unlike the std distributions.
double Unit() {
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}
}  // namespace

// Restarts the one sequence that both Range overloads and Value draw from, so repeating a run
// needs the same draws in the same order as well as the same seed.
void Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

int Range(int min, int maxExclusive) {
    // An empty range returns min without drawing, which leaves the sequence where it was.
    if (maxExclusive <= min) {
        return min;
    }
    // Subtracted as doubles because the full int range spans 4294967295, which overflows an int.
    const double span = static_cast<double>(maxExclusive) - static_cast<double>(min);
    // With min -3, maxExclusive 2 and a draw of 0.5, the span is 5, floor(2.5) is 2 and the result
    // is -1. The draw is below 1, so maxExclusive is not reached.
    return static_cast<int>(static_cast<double>(min) + std::floor(Unit() * span));
}

float Range(float min, float max) {
    // The top 24 bits divided by 16777215, their largest value, give 0 to 1 with both ends
    // included, so unlike the int overload this one can return max.
    const double u = static_cast<double>(Generator()() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (max - min) * u);
}

float Value() {
    return Range(0.0f, 1.0f);
}
}  // namespace Random

}  // namespace Engine
