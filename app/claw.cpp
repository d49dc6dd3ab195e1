// The claw game. With a display it opens a portrait window; with --headless
// (or without a display) it plays on a fixed time step, from an input
// timeline or with the autoplay bot. `claw --help` lists the options.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/claw/claw_options.hpp"
#include "app/claw/claw_run.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/startup_profile.hpp"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const Claw::ParseOutcome parsed = Claw::ParseClawOptions(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), stdout);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
        }
        return parsed.exitCode;
    }
    Engine::Log::SetConsoleLevel(parsed.options->consoleLevel);
    std::shared_ptr<Engine::Log::FileSink> logFile;
    if (!parsed.options->logFile.empty()) {
        logFile = std::make_shared<Engine::Log::FileSink>(parsed.options->logFile);
        if (!logFile->IsOpen()) {
            std::fprintf(stderr, "claw: the log file \"%s\" cannot be written: %s.\n",
                         parsed.options->logFile.c_str(), logFile->Error().c_str());
            return 2;
        }
        Engine::Log::AddSink(logFile);
    }
    if (parsed.options->startupReport) {
        Engine::StartupProfile::Enable(started);
        Engine::StartupProfile::RecordTotal("claw: command line");
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    int exitCode = Claw::RunClaw(*parsed.options, error ? std::filesystem::path{} : executable);
    if (logFile) {
        Engine::Log::RemoveSink(logFile);
        // Entries lost from the log file are a failed write of the run.
        if (!logFile->Error().empty()) {
            std::fprintf(stderr, "claw: the log file \"%s\" cannot be written: %s.\n",
                         parsed.options->logFile.c_str(), logFile->Error().c_str());
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    return exitCode;
}
