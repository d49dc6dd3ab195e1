#include "app/tools/trace_writer.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"

namespace Claw {

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Open(const std::string& path) {
    _path = path;
    _file = std::fopen(path.c_str(), "w");
    if (_file == nullptr) {
        _error = fmt::format("the trace file \"{0}\" cannot be created: {1}", path,
                             std::strerror(errno));
        return false;
    }
    return true;
}

void TraceWriter::Write(const std::string& kind, nlohmann::ordered_json members) {
    if (_file == nullptr) {
        return;
    }
    nlohmann::ordered_json record;
    const bool running = Engine::Runtime::Exists();
    record["frame"] = running ? Engine::Time::FrameCount() : 0;
    // Rounded to the microsecond so that the text of a time never depends
    // on how a platform prints a double's last digits.
    const double t = running ? Engine::Time::Elapsed() : 0.0;
    record["t"] = static_cast<double>(static_cast<long long>(t * 1e6 + 0.5)) / 1e6;
    record["kind"] = kind;
    for (auto& [key, value] : members.items()) {
        record[key] = value;
    }
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Flushed at once, so that a tool reading the trace of a running game
    // (a live-reload session) sees each record as it happens.
    if (std::fputs(line.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF ||
        std::fflush(_file) != 0) {
        Fail("written");
    }
}

bool TraceWriter::Close() {
    if (_file == nullptr) {
        return _error.empty();
    }
    if (std::fflush(_file) != 0) {
        Fail("written");
    }
    if (std::fclose(_file) != 0 && _error.empty()) {
        Fail("closed");
    }
    _file = nullptr;
    return _error.empty();
}

void TraceWriter::Fail(const std::string& what) {
    if (_error.empty()) {
        _error = fmt::format("the trace file \"{0}\" cannot be {1}: {2}", _path, what,
                             std::strerror(errno));
    }
}

}  // namespace Claw
