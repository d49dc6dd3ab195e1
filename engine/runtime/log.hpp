#pragma once
// The engine's log: info, warning and error entries written to every sink.
// The console sink prefixes each entry with "[info] ", "[warning] " or
// "[error] " and keeps the entry's line breaks; a memory sink keeps entries
// for tests.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Log {

enum class Level { Info, Warning, Error };

const char* LevelName(Level level);

class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(Level level, std::string_view text) = 0;
};

void Write(Level level, std::string_view text);
inline void Info(std::string_view text) {
    Write(Level::Info, text);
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

struct Entry {
    Level level;
    std::string text;
    bool operator==(const Entry&) const = default;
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

// Appends entries, prefixed as on the console, to a file.
class FileSink final : public Sink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(Level level, std::string_view text) override;
    bool IsOpen() const { return _file != nullptr; }

private:
    std::FILE* _file = nullptr;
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
