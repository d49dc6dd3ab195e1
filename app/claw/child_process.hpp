#pragma once
// Runs another program and waits for it, without a shell: the arguments go
// as they are, whatever characters the paths hold. Its standard output and
// error go to the files given (an empty path: /dev/null).

#include <filesystem>
#include <string>
#include <vector>

namespace Claw {

struct ChildResult {
    bool started = false;
    int exitCode = -1;  // -1 when it did not exit by itself (a signal)
    std::string error;  // why it did not start
};

ChildResult RunChild(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                     const std::filesystem::path& err);

}  // namespace Claw
