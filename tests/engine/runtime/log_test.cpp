/*
 * Checks how log entries are formatted, which sinks receive them and what the sinks report when
 * they fail. The console and format tests call ConsoleSink and FormatEntry directly with tables of
 * cases; the others mostly go through the global Log functions, which hand an entry to the console
 * and to the installed sinks. Sinks, console level and console switch are shared by the whole
 * process, so a test that changes them puts them back for the tests that follow.
 */
#include "engine/runtime/log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.hpp"

using namespace Engine;

namespace {

// Rewinds first, since writing left the position at the end of the file and a stream needs
// repositioning between writing and reading.
std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

// One entry at each level, and an event bus emit line (which ends its own
// line), written to a console at the case's level.
struct ConsoleCase {
    // The two texts are what the case expects on each stream. Warnings and errors go to the second
    // stream, lower levels to the first, and a notice is shown there without a prefix.
    const char* name;
    Log::Level lowest;
    const char* output;
    const char* errors;
};

class LogConsole : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(LogConsole, ShowsTheEntriesAtItsLevelAndAbove) {
    // Temporary files stand in for the two console streams, so their exact bytes can be read back;
    // closing them also deletes them.
    std::FILE* output = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    ASSERT_TRUE(output && errors);
    Log::ConsoleSink console(output, errors, GetParam().lowest);
    console.Write(Log::Level::Debug, "device list");
    console.Write(Log::Level::Info, "EventBus<Ping>: Emitting to 2 listeners\n");
    console.Write(Log::Level::Notice, "Level 1 (Level_0) won with 3 toys at 26.6 s");
    // The prefix comes once per entry, not once per line: the second line of this text stays bare.
    console.Write(Log::Level::Warning, "two\nlines");
    console.Write(Log::Level::Error, "broken");
    EXPECT_EQ(ReadBack(output), GetParam().output);
    EXPECT_EQ(ReadBack(errors), GetParam().errors);
    std::fclose(output);
    std::fclose(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogConsole,
    ::testing::Values(
        ConsoleCase{"Notice", Log::Level::Notice, "Level 1 (Level_0) won with 3 toys at 26.6 s\n",
                    "[warning] two\nlines\n[error] broken\n"},
        ConsoleCase{"Info", Log::Level::Info,
                    "[info] EventBus<Ping>: Emitting to 2 listeners\n"
                    "Level 1 (Level_0) won with 3 toys at 26.6 s\n",
                    "[warning] two\nlines\n[error] broken\n"},
        ConsoleCase{"Debug", Log::Level::Debug,
                    "[debug] device list\n[info] EventBus<Ping>: Emitting to 2 listeners\n"
                    "Level 1 (Level_0) won with 3 toys at 26.6 s\n",
                    "[warning] two\nlines\n[error] broken\n"},
        ConsoleCase{"Error", Log::Level::Error, "", "[error] broken\n"}),
    CaseName());

struct FormatCase {
    const char* name;
    const char* text;
    const char* line;
};

class LogFormat : public ::testing::TestWithParam<FormatCase> {};

// A line feed that ends an entry ends its last line: no blank line after an
// emit entry, and the empty line an emit with its record's members ends
// with stays one.
TEST_P(LogFormat, EndsTheEntrysLastLineOnce) {
    // A line feed is added only if the text does not end in one: "ready" gains one, a text ending
    // in two keeps both, and an empty text becomes the prefix and a line feed.
    EXPECT_EQ(Log::FormatEntry(Log::Level::Info, GetParam().text, true), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogFormat,
    ::testing::Values(FormatCase{"Plain", "ready", "[info] ready\n"},
                      FormatCase{"EndedByALineFeed", "E: Emitting to 0 listeners\n",
                                 "[info] E: Emitting to 0 listeners\n"},
                      FormatCase{"WithMembersAndAnEmptyLine",
                                 "E: Emitting to 0 listeners\nPoints: 12\n\n",
                                 "[info] E: Emitting to 0 listeners\nPoints: 12\n\n"},
                      FormatCase{"Empty", "", "[info] \n"}),
    CaseName());

TEST(LogTest, TheFileKeepsEveryEntryWithItsPrefixWhateverTheConsoleShows) {
    const auto path = std::filesystem::temp_directory_path() / "claw_log_test.txt";
    // Starts without a file left by an earlier run, so the comparison sees only the entries
    // written below.
    std::filesystem::remove(path);
    const Log::Level consoleLevel = Log::ConsoleLevel();
    // The strictest console level, to show that it does not limit what the file sink receives.
    Log::SetConsoleLevel(Log::Level::Error);
    {
        auto sink = std::make_shared<Log::FileSink>(path.string());
        ASSERT_TRUE(sink->IsOpen()) << sink->Error();
        Log::ScopedCapture quiet;
        Log::AddSink(sink);
        Log::Debug("device list");
        Log::Info("ready\n");
        Log::Notice("done");
        Log::Warning("two\nlines");
        Log::Error("broken");
        // Removed before the block ends, so that neither the log nor this test holds the sink when
        // the file is read back.
        Log::RemoveSink(sink);
    }
    Log::SetConsoleLevel(consoleLevel);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "[debug] device list\n[info] ready\n[notice] done\n[warning] two\nlines\n[error] "
              "broken\n");
    std::filesystem::remove(path);
}

TEST(LogTest, AFileThatCannotBeOpenedSaysWhy) {
    const Log::FileSink sink("/nonexistent/folder/claw.log");
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_EQ(sink.Error(), "No such file or directory");
}

#ifndef __EMSCRIPTEN__
TEST(LogTest, AFileOnAFullDiskSaysWhyItLostEntries) {
    // Writes into /dev/full fail as on a full disk.
    Log::FileSink sink("/dev/full");
    // Opening the device succeeds; only writing to it fails, so the reason can appear no earlier
    // than the first entry.
    ASSERT_TRUE(sink.IsOpen());
    EXPECT_EQ(sink.Error(), "");
    // One short entry would fit into a stream buffer, so the error is known at the next line only
    // if the entry is pushed out by then.
    sink.Write(Log::Level::Info, "lost");
    EXPECT_EQ(sink.Error(), "No space left on device");
}
#endif

TEST(LogTest, MemorySinksSeeEveryEntryWhileInstalled) {
    Log::ScopedCapture capture;
    Log::Warning("first");
    {
        Log::ScopedCapture inner;
        Log::Error("second");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    // The inner capture does not hide entries from the outer one: "second" reaches both, while
    // "first" came before the inner one existed.
    EXPECT_EQ(capture.Entries(), (std::vector<Log::Entry>{{Log::Level::Warning, "first"},
                                                          {Log::Level::Error, "second"}}));
    // Count matches part of the text: "sec" finds "second".
    EXPECT_EQ(capture.Sink().Count(Log::Level::Error, "sec"), 1);
}

// A sink that takes warnings and above, and on its first entry writes one of
// its own and removes itself.
class WarningsOnce final : public Log::Sink {
public:
    // The text is stored before anything else, which ends the recursion: the entry written from
    // inside comes back here as the second one, finds a size of 2 and writes nothing more.
    void Write(Log::Level level, std::string_view text) override {
        seen.push_back(std::string(text));
        if (seen.size() == 1) {
            Log::Error("from inside");
            Log::RemoveSink(self.lock());
        }
        (void)level;
    }
    // Write stores whatever it is given, so it is this level that keeps lower entries away from
    // the sink.
    Log::Level Lowest() const override { return Log::Level::Warning; }
    std::vector<std::string> seen;
    // Weak, because a shared pointer to itself would keep the sink alive for good.
    std::weak_ptr<Log::Sink> self;
};

// The tests run with the console off (test_main.cpp).
TEST(LogTest, ASinkTakesItsLevelsAndMayWriteOrLeaveWhileWriting) {
    auto sink = std::make_shared<WarningsOnce>();
    sink->self = sink;
    Log::AddSink(sink);
    Log::ScopedCapture all;
    Log::Info("below its level");
    Log::Warning("first");
    Log::Warning("after it left");
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"first", "from inside"}));
    // The sink was added before the capture and gets "first" before it. The entry it writes from
    // inside therefore reaches the capture ahead of the one that caused it.
    EXPECT_EQ(all.Entries(), (std::vector<Log::Entry>{{Log::Level::Info, "below its level"},
                                                      {Log::Level::Error, "from inside"},
                                                      {Log::Level::Warning, "first"},
                                                      {Log::Level::Warning, "after it left"}}));
}

TEST(LogTest, AnEntryIsWantedByTheConsoleAtItsLevelOrBySinksTakingIt) {
    EXPECT_FALSE(Log::Wants(Log::Level::Error)) << "no console and no sink";
    // Its self pointer stays unset here, which does no harm because no entry is written while it
    // is installed.
    auto sink = std::make_shared<WarningsOnce>();
    Log::AddSink(sink);
    EXPECT_FALSE(Log::Wants(Log::Level::Info)) << "the sink takes warnings and above";
    EXPECT_TRUE(Log::Wants(Log::Level::Warning));
    Log::RemoveSink(sink);
    const Log::Level consoleLevel = Log::ConsoleLevel();
    Log::SetConsoleLevel(Log::Level::Notice);
    Log::SetConsoleEnabled(true);
    // The answers are kept in variables so that the shared console settings are back in place
    // before the checks run.
    const bool info = Log::Wants(Log::Level::Info), notice = Log::Wants(Log::Level::Notice);
    Log::SetConsoleEnabled(false);
    Log::SetConsoleLevel(consoleLevel);
    EXPECT_FALSE(info);
    EXPECT_TRUE(notice);
    {
        Log::ScopedCapture all;
        EXPECT_TRUE(Log::Wants(Log::Level::Debug)) << "a capture takes everything";
    }
}

}  // namespace
