/*
 * Starts a program with posix_spawn, its three standard streams redirected, and blocks until it
 * ends, reporting failures in the result instead of throwing its own errors.
 */
#include "app/claw/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace Claw {

ChildResult RunChild(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                     const std::filesystem::path& err) {
    ChildResult result;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // posix_spawn wants non-const pointers. They point into the caller's strings, which
        // outlive the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = out.empty() ? "/dev/null" : out.string();
    const std::string errPath = err.empty() ? "/dev/null" : err.string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // The first argument is the program's path, used without a search of PATH, so the list must
    // not be empty.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not read here.
    if (spawned != 0) {
        result.error = std::strerror(spawned);
        return result;
    }
    result.started = true;
    int status = 0;
    // A signal to this process can interrupt the wait, which then has to be repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.error = std::strerror(errno);
            return result;
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace Claw
