#pragma once
// Where the demo finds its authored files, and what it loads from them.

#include <filesystem>
#include <string>

namespace Demo {

// The scene the demo shows, relative to the assets folder.
inline constexpr const char* ScenePath = "demo/scenes/demo.json";

// The assets folder to use: `requested` when given; otherwise the first of
// the source tree's assets folder (as it was at build time), "assets" next
// to the executable and "assets" in the working folder that holds the demo
// scene. Empty when none does.
std::filesystem::path FindAssets(const std::string& requested,
                                 const std::filesystem::path& executable);

}  // namespace Demo
