/*
 * Writes the session's outcome as a single JSON line when it closes, replacing the file's earlier
 * content.
 */
#include "app/tools/run_result_file.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/session/game_session.hpp"

namespace Claw {

void RunResultFile::SessionClosing(const SessionResult& result) {
    // An earlier file at the path stays as it was in this case.
    if (result.exitCode == 2) {
        return;
    }
    // The ordered type keeps the keys as listed, so both branches give the same layout.
    nlohmann::ordered_json written;
    if (const auto& end = result.lastEnd) {
        written = {{"level", end->level},
                   {"result", end->won ? "won" : "lost"},
                   {"ended", LevelEndCauseName(end->cause)},
                   {"toys", end->toys},
                   {"seconds", end->seconds}};
    } else {
        written = {{"level", result.level},
                   {"result", "unfinished"},
                   {"ended", "timeOut"},
                   {"toys", result.toysInBasket},
                   {"seconds", result.secondsInLevel}};
    }
    const std::string line = written.dump() + "\n";
    std::FILE* out = std::fopen(_path.c_str(), "w");
    const bool complete =
        out != nullptr && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // The close is tested before the write's result, so an opened file is closed even after a
    // short write. Buffered data may reach the disk only here, so a failed close counts as a
    // failed write.
    if (out == nullptr || std::fclose(out) != 0 || !complete) {
        _session->Fail(1, fmt::format("the run result \"{0}\" cannot be written.", _path));
    }
}

}  // namespace Claw
