#pragma once
// The engine's log: entries at five levels written to every sink.
//
// The console shows the entries at its level and above (SetConsoleLevel;
// by default notices, warnings and errors): notices plain on standard
// output, debug and info entries there with a "[debug] " or "[info] "
// prefix, warnings and errors on standard error with "[warning] " or
// "[error] ". A notice is a line written for the person running the
// program, such as a level's result or a run's summary. Every other sink
// sees every entry at the lowest level it takes (Sink::Lowest, all of them
// unless it says otherwise). A line feed that ends an entry ends its last line; the
// sinks add none of their own then. A memory sink keeps entries for tests.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Log {

enum class Level { Debug, Info, Notice, Warning, Error };

const char* LevelName(Level level);
// The level of a name that LevelName gives, if it is one.
std::optional<Level> LevelNamed(std::string_view name);

class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(Level level, std::string_view text) = 0;
    // Entries below this level are not written to the sink.
    virtual Level Lowest() const { return Level::Debug; }
};

void Write(Level level, std::string_view text);
// Whether an entry at this level reaches the console or a sink: text made
// only for the log need not be made otherwise.
bool Wants(Level level);
inline void Debug(std::string_view text) {
    Write(Level::Debug, text);
}
inline void Info(std::string_view text) {
    Write(Level::Info, text);
}
inline void Notice(std::string_view text) {
    Write(Level::Notice, text);
}
inline void Warning(std::string_view text) {
    Write(Level::Warning, text);
}
inline void Error(std::string_view text) {
    Write(Level::Error, text);
}

void AddSink(std::shared_ptr<Sink> sink);
void RemoveSink(const std::shared_ptr<Sink>& sink);
// The console sink is installed at start-up; tests and tools may silence it.
void SetConsoleEnabled(bool enabled);
// The lowest level the console shows (Notice unless set).
void SetConsoleLevel(Level lowest);
Level ConsoleLevel();

// The entry as one or more lines ended by a line feed, with the level's
// prefix ("[info] ready\n"); a notice without one when `plainNotice`.
std::string FormatEntry(Level level, std::string_view text, bool plainNotice);

struct Entry {
    Level level;
    std::string text;
    bool operator==(const Entry&) const = default;
};

// The console's sink, on any pair of streams: entries at `lowest` and above,
// warnings and errors on `errors`, the others on `output`.
class ConsoleSink final : public Sink {
public:
    ConsoleSink(std::FILE* output, std::FILE* errors, Level lowest);
    void Write(Level level, std::string_view text) override;
    void SetLowest(Level lowest) { _lowest = lowest; }
    Level Lowest() const override { return _lowest; }

private:
    std::FILE* _output;
    std::FILE* _errors;
    Level _lowest;
};

// Keeps every entry in memory.
class MemorySink final : public Sink {
public:
    void Write(Level level, std::string_view text) override;
    const std::vector<Entry>& Entries() const { return _entries; }
    bool Contains(Level level, std::string_view text) const;
    // Number of entries of a level whose text contains `fragment`.
    int Count(Level level, std::string_view fragment = {}) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

// Appends every entry, each with its level's prefix, to a file.
class FileSink final : public Sink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(Level level, std::string_view text) override;
    bool IsOpen() const { return _file != nullptr; }
    // Why the file could not be opened, or the first write failed (a full
    // disk), in the system's words; empty while every entry was written.
    const std::string& Error() const { return _error; }

private:
    std::FILE* _file = nullptr;
    std::string _error;
};

// Installs a memory sink for its lifetime and silences the console meanwhile.
class ScopedCapture {
public:
    ScopedCapture();
    ~ScopedCapture();
    MemorySink& Sink() { return *_sink; }
    const std::vector<Entry>& Entries() const { return _sink->Entries(); }

private:
    std::shared_ptr<MemorySink> _sink;
    bool _consoleWasEnabled;
};

}  // namespace Engine::Log
