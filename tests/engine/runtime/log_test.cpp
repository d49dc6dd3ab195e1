/*
 * Checks what log sinks receive: a file sink writes prefixed lines, and scoped captures collect
 * entries in memory for as long as they exist.
 */
#include "engine/runtime/log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;

namespace {

TEST(LogTest, FileEntriesCarryTheirLevelPrefixAndKeepLineBreaks) {
    const auto path = std::filesystem::temp_directory_path() / "claw_log_test.txt";
    // Text left by an earlier run must not mix with the text compared below.
    std::filesystem::remove(path);
    {
        auto sink = std::make_shared<Log::FileSink>(path.string());
        Log::ScopedCapture quiet;
        Log::AddSink(sink);
        Log::Info("ready");
        Log::Warning("two\nlines");
        Log::Error("broken");
        Log::RemoveSink(sink);
    }
    // Read after the scope above has dropped its sink, so that buffered output has reached the
    // file.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "[info] ready\n[warning] two\nlines\n[error] broken\n");
    std::filesystem::remove(path);
}

TEST(LogTest, MemorySinksSeeEveryEntryWhileInstalled) {
    Log::ScopedCapture capture;
    Log::Warning("first");
    {
        Log::ScopedCapture inner;
        Log::Error("second");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    // A nested capture does not hide entries from the outer one.
    EXPECT_EQ(capture.Entries(), (std::vector<Log::Entry>{{Log::Level::Warning, "first"},
                                                          {Log::Level::Error, "second"}}));
    // Count matches on part of the text.
    EXPECT_EQ(capture.Sink().Count(Log::Level::Error, "sec"), 1);
}

}  // namespace
