#pragma once
// One run of the claw executable from a parsed command line: the difficulty
// report, or one game session in a window or headless, with the tools the
// options ask for, until a limit is reached. Returns the process exit code:
// 0 when the run went as asked, 2 for bad input (a missing or damaged file,
// an unusable folder), 1 when a write failed or the run could not finish.

#include <filesystem>

#include "app/claw/claw_options.hpp"

namespace Claw {

int RunClaw(const ClawOptions& options, const std::filesystem::path& executable);

}  // namespace Claw
