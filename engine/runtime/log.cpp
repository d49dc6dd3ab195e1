/*
 * Formats log entries and hands each one to the console and to the registered sinks that accept
 * its level. The console sink, its on/off switch and the sink list live in one process-wide state
 * that the free functions read and change. Write is the path every entry takes; Wants applies the
 * same level tests without writing. ScopedCapture uses that state to replace console output with a
 * memory sink for as long as it lives.
 */
#include "engine/runtime/log.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Engine::Log {

namespace {
struct Sinks {
    std::vector<std::shared_ptr<Sink>> list;
    ConsoleSink console{stdout, stderr, Level::Notice};
    bool consoleEnabled = true;
};
Sinks& State() {
    // Built on the first call, so a static initializer in another file can log or add a sink
    // before main.
    static Sinks sinks;
    return sinks;
}
// False when the line could not be written whole.
bool WriteTo(std::FILE* file, const std::string& line) {
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // fwrite may only fill the buffer, with the real failure showing up in the flush. The flush
    // stands first so that it also runs after a short write.
    return std::fflush(file) == 0 && written;
}
// LevelNamed searches this list, so a level left out of it has a name but cannot be looked up by
// it.
constexpr std::array<Level, 5> Levels{Level::Debug, Level::Info, Level::Notice, Level::Warning,
                                      Level::Error};
}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Notice:
            return "notice";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    // Reached only by a value that is none of the enumerators.
    return "info";
}

std::optional<Level> LevelNamed(std::string_view name) {
    for (const Level level : Levels) {
        if (name == LevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

std::string FormatEntry(Level level, std::string_view text, bool plainNotice) {
    std::string line;
    // A Warning "disk full" becomes "[warning] disk full" and a newline; a Notice with plainNotice
    // set goes out without the prefix.
    if (level != Level::Notice || !plainNotice) {
        line = std::string("[") + LevelName(level) + "] ";
    }
    line += text;
    // The newline is added only when missing, so text that already ends in one leaves no blank
    // line behind.
    if (line.empty() || line.back() != '\n') {
        line += '\n';
    }
    return line;
}

void Write(Level level, std::string_view text) {
    Sinks& state = State();
    if (state.consoleEnabled) {
        state.console.Write(level, text);
    }
    // A sink may remove itself (or write) while writing: each write walks a
    // copy of the list, in a buffer kept per depth of nested writes. A nested
    // write may grow the list of buffers, which moves them: this one is
    // reached by its depth at every step, and its sinks stay where they are.
    thread_local std::vector<std::vector<std::shared_ptr<Sink>>> copies;
    thread_local std::size_t depth = 0;
    if (copies.size() <= depth) {
        copies.resize(depth + 1);
    }
    const std::size_t mine = depth;
    // The copy shares ownership, so a sink removed during this write stays alive and, if its turn
    // is still to come, gets this entry. One added meanwhile starts with the next write.
    copies[mine].assign(state.list.begin(), state.list.end());
    // Raised before any sink runs, so that a nested Write takes the next buffer instead of
    // overwriting the one being walked.
    ++depth;
    for (std::size_t i = 0; i < copies[mine].size(); ++i) {
        Sink& sink = *copies[mine][i];
        if (level >= sink.Lowest()) {
            sink.Write(level, text);
        }
    }
    --depth;
    // Drops the shared references; otherwise a removed sink would live on until the next write at
    // this depth.
    copies[mine].clear();
}

bool Wants(Level level) {
    const Sinks& state = State();
    if (state.consoleEnabled && level >= state.console.Lowest()) {
        return true;
    }
    return std::any_of(state.list.begin(), state.list.end(),
                       [level](const auto& sink) { return level >= sink->Lowest(); });
}

void AddSink(std::shared_ptr<Sink> sink) {
    State().list.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<Sink>& sink) {
    auto& list = State().list;
    // Removes every occurrence, so a sink added twice is gone after one call; one that is not in
    // the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

void SetConsoleLevel(Level lowest) {
    State().console.SetLowest(lowest);
}

Level ConsoleLevel() {
    return State().console.Lowest();
}

ConsoleSink::ConsoleSink(std::FILE* output, std::FILE* errors, Level lowest)
    : _output(output), _errors(errors), _lowest(lowest) {}

void ConsoleSink::Write(Level level, std::string_view text) {
    // The level is tested here because the free Write calls the console without comparing levels
    // first.
    if (level < _lowest) {
        return;
    }
    WriteTo(level >= Level::Warning ? _errors : _output, FormatEntry(level, text, true));
}

void MemorySink::Write(Level level, std::string_view text) {
    _entries.push_back({level, std::string(text)});
}

// Compares the whole text, whereas Count looks for a fragment within it.
bool MemorySink::Contains(Level level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.level == level && e.text == text; });
}

int MemorySink::Count(Level level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

// Opens for appending, so earlier entries in the file are kept. If that fails, the reason stays in
// _error and later writes do nothing.
FileSink::FileSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {
    if (_file == nullptr) {
        _error = std::strerror(errno);
    }
}

FileSink::~FileSink() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

void FileSink::Write(Level level, std::string_view text) {
    // The write comes before the _error test, so entries are still attempted after a failure while
    // only the first reason is kept.
    if (_file != nullptr && !WriteTo(_file, FormatEntry(level, text, false)) && _error.empty()) {
        _error = std::strerror(errno);
    }
}

// The console's state is saved before it is switched off, so captures can nest: the inner one
// saves false and restores false, and the outer one brings the console back.
ScopedCapture::ScopedCapture()
    : _sink(std::make_shared<MemorySink>()), _consoleWasEnabled(State().consoleEnabled) {
    State().consoleEnabled = false;
    AddSink(_sink);
}

ScopedCapture::~ScopedCapture() {
    RemoveSink(_sink);
    State().consoleEnabled = _consoleWasEnabled;
}

}  // namespace Engine::Log
