#pragma once
// One run of the claw game from a parsed command line: it checks the
// assets folder and the output paths, boots the framework and plays in a
// window or headless until a limit is reached, writing the trace, the
// screenshots and the summary. Returns the process exit code: 0 when the
// run went as asked, 2 for bad input (a missing or damaged file, an
// unusable folder), 1 when a write failed or the run could not finish.

#include <filesystem>
#include <string>
#include <vector>

#include "app/claw/build_list.hpp"
#include "app/claw/claw_options.hpp"

namespace Claw {

// The assets folder to use: the one asked for; otherwise the source tree's
// (as built), "assets" beside the executable, or "assets" in the working
// folder, the first that holds a build list.
std::filesystem::path FindAssets(const std::string& requested,
                                 const std::filesystem::path& executable);

// Creates the folder and writes a file in it, so that a folder that cannot
// take a run's files is refused before the run, not after it.
bool CheckWritableFolder(const std::filesystem::path& folder, std::string& error);

int RunClaw(const ClawOptions& options, const std::filesystem::path& executable);

}  // namespace Claw
