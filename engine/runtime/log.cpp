/*
 * Sends each message to the console, if enabled, and then to every registered sink in the order
 * they were added. The sink list and the console switch form one state shared by the whole
 * program. Sinks can keep messages in memory or append them to a file, and a scoped capture swaps
 * the console for a memory sink while it lives.
 */
#include "engine/runtime/log.hpp"

#include <algorithm>
#include <cstdio>

namespace Engine::Log {

namespace {
struct Sinks {
    std::vector<std::shared_ptr<Sink>> list;
    bool console = true;
};
Sinks& State() {
    // Built on first use, so logging also works from static initializers in other source files.
    static Sinks sinks;
    return sinks;
}
void WriteTo(std::FILE* file, Level level, std::string_view text) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(file);
}
}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "info";
}

void Write(Level level, std::string_view text) {
    Sinks& state = State();
    if (state.console) {
        WriteTo(level == Level::Info ? stdout : stderr, level, text);
    }
    // A sink may remove itself while writing; walk a copy.
    const auto sinks = state.list;
    // The copy also holds a reference to each sink, so one removed midway stays alive; one added
    // midway first sees the next message.
    for (const auto& sink : sinks) {
        sink->Write(level, text);
    }
}

void AddSink(std::shared_ptr<Sink> sink) {
    // The pointer must not be null, since Write calls through it unchecked.
    State().list.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<Sink>& sink) {
    auto& list = State().list;
    // Removes every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

void MemorySink::Write(Level level, std::string_view text) {
    _entries.push_back({level, std::string(text)});
}

bool MemorySink::Contains(Level level, std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.level == level && e.text == text; });
}

int MemorySink::Count(Level level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        // Matches part of the text, where Contains needs all of it; an empty fragment counts every
        // entry of the level.
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

// Appends to an existing file. If opening fails, the null file makes Write do nothing.
FileSink::FileSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

void FileSink::Write(Level level, std::string_view text) {
    if (_file != nullptr) {
        WriteTo(_file, level, text);
    }
}

ScopedCapture::ScopedCapture()
    : _sink(std::make_shared<MemorySink>()), _consoleWasEnabled(State().console) {
    State().console = false;
    AddSink(_sink);
}

ScopedCapture::~ScopedCapture() {
    RemoveSink(_sink);
    // Restores the saved setting instead of enabling the console, so an inner capture ending
    // leaves it off for the outer one.
    State().console = _consoleWasEnabled;
}

}  // namespace Engine::Log
