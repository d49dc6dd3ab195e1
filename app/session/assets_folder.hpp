#pragma once
// Where a run's files are: the assets folder to play, and the check that a
// folder can take the files a run writes (the session, the report runner
// and the tools use both).

#include <filesystem>
#include <string>

namespace Claw {

// The assets folder to use: the one asked for; otherwise the source tree's
// (as built), "assets" beside the executable, or "assets" in the working
// folder, the first that holds a build list. Empty when none does.
std::filesystem::path FindAssets(const std::string& requested,
                                 const std::filesystem::path& executable);

// Creates the folder and writes a file in it, so that a folder that cannot
// take a run's files is refused before the run, not after it.
bool CheckWritableFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace Claw
