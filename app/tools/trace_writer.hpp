#pragma once
// The run's trace: JSON Lines, one record per happening, each with the
// frame and the game time it happened in (docs/trace.md). It holds no
// wall-clock figure, so the same run writes the same file. A failed write
// is kept in Error() and ends the run.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace Claw {

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // False, with Error() set, when the file cannot be created.
    bool Open(const std::string& path);
    bool IsOpen() const { return _file != nullptr; }
    // Adds "frame" and "t" of the current frame, then the record's own members.
    void Write(const std::string& kind, nlohmann::ordered_json members);
    // Flushes and closes; false when anything failed.
    bool Close();
    const std::string& Error() const { return _error; }

private:
    void Fail(const std::string& what);

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _error;
};

}  // namespace Claw
