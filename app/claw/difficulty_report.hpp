#pragma once
// The difficulty report (`claw --report DIR`): every level of the level
// database played many times by the autoplay bot at a few skill settings,
// each run a fresh game with a seed of its own, played by a few worker
// processes (report_workers.hpp) over the machine's cores. Writes DIR/report.json (per
// level and skill: runs, win rate, toys, time to the end, how the runs
// ended) and DIR/index.html with its plots, and flags a level whose win
// rate breaks the rising-difficulty curve. Returns the exit code.

#include <filesystem>
#include <string>
#include <vector>

#include "app/claw/bot_skill.hpp"
#include "app/claw/claw_options.hpp"

namespace Claw {

// A level is flagged when its win rate, over all skills, is this much above
// the level before it: it is easier than the one it follows.
constexpr double FlagMargin = 0.15;

int RunReport(const ClawOptions& options, const std::filesystem::path& executable);

}  // namespace Claw
