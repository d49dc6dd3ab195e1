#pragma once
// Facts about the running program: platform, editor flag, frame rate request
// and quitting.

#include <string>
#include <string_view>

namespace Engine {

enum class RuntimePlatform : int {
    LinuxPlayer = 0,
    WindowsPlayer = 1,
    OSXPlayer = 2,
    Android = 3,
    IPhonePlayer = 4,
    WebGLPlayer = 5,
};

// The identifier's name as it appears in logs and authored data.
std::string_view PlatformName(RuntimePlatform platform);
// Parses a name written by PlatformName; false when it names no platform.
bool ParsePlatform(std::string_view name, RuntimePlatform& out);

namespace Application {
// The name of a program whose runtime options give none.
inline constexpr std::string_view DefaultName = "game";
// The application name of the current runtime, or of the last one after it
// ended; DefaultName before any.
const std::string& Name();
// Whether `name` may name the application (and so a folder): 1 to 64
// letters, digits, '.', '-' and '_', not "." or "..".
bool IsValidName(std::string_view name);
RuntimePlatform Platform();
// The engine has no editor: always false.
bool IsEditor();
bool IsQuitting();
// -1 asks for the platform's default rate.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
// Asks the runtime to stop after the current frame.
void Quit();
}  // namespace Application

}  // namespace Engine
