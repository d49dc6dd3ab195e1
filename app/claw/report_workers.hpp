#pragma once
// Plays many claw runs in a few long-lived worker processes, one per core
// asked for, each forked from this process once and playing one run after
// another in-process (a fresh game per run, as a separate process would
// play it), so that a run costs no process start. Each run is a claw
// command line; its standard error goes to its own file, its standard
// output nowhere. The assets must stay as they are while the runs play:
// each worker parses a file once.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Claw {

struct WorkerRun {
    std::vector<std::string> arguments;  // without the program's name
    std::filesystem::path errorFile;
};

// Exit code of a run whose worker stopped before saying how it ended.
constexpr int WorkerStopped = -1;

// Calls `ended(run, exitCode)` in this process as each run ends, in the order
// they end; when it returns false, no further run starts and the workers are
// stopped. Returns the exit code of every run (WorkerStopped for one never
// finished), or an empty list with `error` set when no worker could start.
std::vector<int> RunInWorkers(const std::vector<WorkerRun>& runs, int workers,
                              const std::filesystem::path& executable,
                              const std::function<bool(std::size_t run, int exitCode)>& ended,
                              std::string& error);

}  // namespace Claw
