#include "app/claw/report_workers.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/claw/claw_options.hpp"
#include "app/claw/claw_run.hpp"
#include "engine/audio/synth.hpp"
#include "engine/data/resources.hpp"

namespace Claw {

namespace {

// What a worker tells this process when a run ends. Both pipes carry fixed
// records smaller than PIPE_BUF, so that records written or read at once by
// several processes never interleave.
struct Ended {
    std::uint32_t run;
    std::int32_t exitCode;
};

bool ReadAll(int fd, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t size) {
    const auto* bytes = static_cast<const char*>(from);
    std::size_t put = 0;
    while (put < size) {
        const ssize_t n = write(fd, bytes + put, size - put);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        put += static_cast<std::size_t>(n);
    }
    return true;
}

int PlayOne(const WorkerRun& run, const std::filesystem::path& executable) {
    const int err = open(run.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err >= 0) {
        std::fflush(stderr);
        dup2(err, STDERR_FILENO);
        close(err);
    }
    std::vector<const char*> argv = {"claw"};
    for (const std::string& argument : run.arguments) {
        argv.push_back(argument.c_str());
    }
    const ParseOutcome parsed = ParseClawOptions(static_cast<int>(argv.size()), argv.data());
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    return RunClaw(*parsed.options, executable);
}

// A worker's life: runs taken from `jobs` until it closes, each told on `done`.
[[noreturn]] void Work(const std::vector<WorkerRun>& runs, const std::filesystem::path& executable,
                       int jobs, int done) {
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    // The assets stay as they are for the whole report: each file is parsed
    // and each sound rendered once per worker, not once per run.
    Engine::Resources::KeepParsedFiles(true);
    Engine::Synth::KeepRenderedClips(true);
    std::uint32_t run = 0;
    while (ReadAll(jobs, &run, sizeof run) && run < runs.size()) {
        const Ended ended{run, PlayOne(runs[run], executable)};
        if (!WriteAll(done, &ended, sizeof ended)) {
            break;
        }
    }
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

std::vector<int> RunInWorkers(const std::vector<WorkerRun>& runs, int workers,
                              const std::filesystem::path& executable,
                              const std::function<bool(std::size_t run, int exitCode)>& ended,
                              std::string& error) {
    std::vector<int> exitCodes(runs.size(), WorkerStopped);
    int jobs[2], done[2];
    if (pipe2(jobs, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return {};
    }
    if (pipe2(done, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(jobs[0]);
        close(jobs[1]);
        return {};
    }
    // Output buffered now would be written again by every worker.
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    for (int i = 0; i < workers; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(jobs[1]);
            close(done[0]);
            Work(runs, executable, jobs[0], done[1]);
        }
        if (pid < 0) {
            error = std::strerror(errno);
            break;
        }
        pids.push_back(pid);
    }
    close(jobs[0]);
    close(done[1]);
    // A few runs queued per worker at a time, so that this process never
    // waits on a full pipe and a slow run holds back no other.
    std::size_t queued = 0;
    const auto queue = [&] {
        const std::uint32_t run = static_cast<std::uint32_t>(queued);
        if (queued < runs.size() && WriteAll(jobs[1], &run, sizeof run)) {
            ++queued;
        }
    };
    if (!pids.empty()) {
        for (std::size_t i = 0; i < 2 * pids.size(); ++i) {
            queue();
        }
    }
    bool stopped = pids.empty();
    std::size_t finished = 0;
    Ended record{};
    while (!stopped && finished < runs.size() && ReadAll(done[0], &record, sizeof record)) {
        if (record.run >= runs.size()) {
            continue;
        }
        exitCodes[record.run] = record.exitCode;
        ++finished;
        if (!ended(record.run, record.exitCode)) {
            stopped = true;
            break;
        }
        queue();
        if (queued == runs.size()) {
            close(jobs[1]);
            jobs[1] = -1;
        }
    }
    if (jobs[1] >= 0) {
        close(jobs[1]);
    }
    if (stopped) {
        for (const pid_t pid : pids) {
            kill(pid, SIGKILL);
        }
    }
    for (const pid_t pid : pids) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(done[0]);
    if (pids.empty()) {
        return {};
    }
    return exitCodes;
}

}  // namespace Claw
