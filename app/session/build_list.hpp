#pragma once
// The game's build list: {"scenes": ["scenes/splash.json", "scenes/game.json", ...]}
// in the assets folder, index 0 the splash scene, 1 the game scene, then the
// levels.

#include <string>
#include <vector>

namespace Claw {

inline constexpr const char* BuildListPath = "build_list.json";

// The scenes of the build list in the assets folder; raises DataError naming
// the file and the place when it is missing, malformed, holds fewer than two
// scenes, names a scene that does not exist or lies outside the assets
// folder, or starts with a scene that is not a splash scene (one that places
// a SplashScreenController).
std::vector<std::string> ReadBuildList();

}  // namespace Claw
