#include "app/tools/run_result_file.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/session/game_session.hpp"

namespace Claw {

void RunResultFile::SessionClosing(const SessionResult& result) {
    if (result.exitCode == 2) {
        return;
    }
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
    std::ofstream out(_path);
    if (!(out << written.dump() << "\n") || !out.flush()) {
        _session->Fail(1, fmt::format("the run result \"{0}\" cannot be written.", _path));
    }
}

}  // namespace Claw
