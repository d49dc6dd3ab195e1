// The preferences store on a real file: values by type, atomic saves, and
// damaged or unreadable files that are kept aside instead of lost.

#include "engine/data/preferences_store.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/runtime/log.hpp"
#include "support/case_name.hpp"
#include "support/temp_path.hpp"

#ifndef __EMSCRIPTEN__
// Faults on demand: this program's fsync, write and open stand in front of
// the C library's, which they call otherwise. A flush that fails, writes
// into files that fail as on a full disk, and a file that may not be read
// (permissions cannot show it to a test run as root).
namespace {
// Each test drives a store over a real file in a temporary folder, and most then open another
// store on the same path to see what reached the disk. Warnings are read from the captured log.
// Three process-wide switches let the fault tests make fsync, write or open fail inside the
// store's own calls. A test turns a switch on just before the call under test and off again before
// its checks, since the same functions serve the rest of the program.
std::atomic<bool> g_failFsync{false};
std::atomic<bool> g_diskFull{false};
// Empty means no path is denied. The match is on the exact text passed to open, so a test must set
// the same spelling that the store uses.
std::string g_deniedPath;
}  // namespace
extern "C" int fsync(int fd) {
    if (g_failFsync) {
        errno = EIO;
        return -1;
    }
    // RTLD_NEXT finds the definition that comes after this one in the search order, which is the C
    // library's. A plain call to fsync here would call this function again without end. The static
    // keeps the result, so the lookup runs once.
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}
extern "C" ssize_t write(int fd, const void* data, size_t size) {
    // Descriptors 0 to 2 are let through, so the test run can still print while the disk counts as
    // full.
    if (g_diskFull && fd > 2) {
        errno = ENOSPC;
        return -1;
    }
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(::dlsym(RTLD_NEXT, "write"));
    return real(fd, data, size);
}
extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    // The caller passes a mode when O_CREAT is set. Reading an argument that was not passed is
    // undefined, so without that flag the mode is taken as 0.
    const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    if (!g_deniedPath.empty() && g_deniedPath == path) {
        errno = EACCES;
        return -1;
    }
    static const auto real =
        reinterpret_cast<int (*)(const char*, int, ...)>(::dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}
#endif

namespace {

namespace fs = std::filesystem;
using Engine::FilePreferencesStorage;
using Engine::PreferencesStore;

class PreferencesStoreTest : public ::testing::Test {
protected:
    PreferencesStoreTest() {
        // The folder is cleared first in case an earlier run left it behind. "nested" is not
        // created here, so a save in a fresh test also has to create the file's folder.
        folder = UniqueTempPath("claw_prefs");
        fs::remove_all(folder);
        file = folder / "nested" / "prefs.json";
    }
    ~PreferencesStoreTest() override { fs::remove_all(folder); }

    std::unique_ptr<PreferencesStore> Open() {
        // Each call reads the file anew, as a new start of the game would. Several stores may be
        // open on the file at once within this process.
        return std::make_unique<PreferencesStore>(std::make_unique<FilePreferencesStorage>(file));
    }
    void WriteFile(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a store opened next sees the whole text. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Temporary files of writers left in the file's folder.
    int Temporaries() const {
        int count = 0;
        std::error_code ec;
        // With the error code a missing folder gives an empty range instead of an exception, so
        // the count is then 0.
        for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
            // The comparison adds 1 for a name that contains ".tmp" anywhere and 0 otherwise.
            count += entry.path().filename().string().find(".tmp") != std::string::npos;
        }
        return count;
    }
    std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Engine::Log::ScopedCapture log;
    fs::path folder;
    fs::path file;
};

TEST_F(PreferencesStoreTest, KeepsValuesByTypeAcrossSaves) {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level", 7), 7);
    store->SetInt("level", 3);
    // 0.1 has no exact binary form, so the file must hold enough digits to give back the same
    // float; the check below compares without tolerance.
    store->SetFloat("volume", 0.1f);
    store->SetString("name", "Ada \"the\" player");
    // Set and deleted before the first save, so the key must not turn up in the file.
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    EXPECT_TRUE(store->IsDirty());
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(Temporaries(), 0);

    auto again = Open();
    EXPECT_EQ(again->GetInt("level"), 3);
    EXPECT_EQ(again->GetFloat("volume"), 0.1f);  // exactly the same float
    EXPECT_EQ(again->GetString("name"), "Ada \"the\" player");
    EXPECT_FALSE(again->HasKey("gone"));
    // Another type than stored gives the default; setting replaces the type.
    EXPECT_EQ(again->GetInt("volume", -1), -1);
    // Numbers are not converted between types: the stored int 3 does not come back as 3.0.
    EXPECT_EQ(again->GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(again->GetString("level", "none"), "none");
    // A key has one type at a time. Storing the text drops the int 3, so the next GetInt gives its
    // default.
    again->SetString("level", "high");
    EXPECT_EQ(again->GetInt("level", -1), -1);
    EXPECT_EQ(again->GetString("level"), "high");
    again->DeleteAll();
    EXPECT_FALSE(again->HasKey("name"));
    EXPECT_TRUE(again->Save());
    // DeleteAll reaches the file through Save like other changes; this third store reads the
    // emptied file while the second is still open.
    EXPECT_FALSE(Open()->HasKey("name"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesStoreTest, SettingTheSameValueChangesNothing) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Save();
    // Setting an equal value must not mark the store dirty, or a game that sets the same value
    // again and again would cause needless saves.
    store->SetInt("a", 1);
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(PreferencesStoreTest, RefusesKeysAndTextsThatAreNotUtf8) {
    auto store = Open();
    store->SetString("kept", "yes");
    // The bytes FF and FE occur nowhere in UTF-8. In the next call the key ends in C3, which opens
    // a two-byte character whose second byte is absent. One bad value and one bad key make the two
    // warnings counted below.
    store->SetString("name", "Ada \xff\xfe");
    store->SetInt("level\xc3", 1);
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "not valid UTF-8"), 2);
    ASSERT_TRUE(store->Save()) << "a refused value never reaches the file";
    EXPECT_EQ(Open()->GetString("kept"), "yes");
}

TEST_F(PreferencesStoreTest, RefusesNonFiniteFloats) {
    auto store = Open();
    // JSON has no number for NaN or infinity, so both are refused when set. Each refusal warns,
    // which makes two.
    store->SetFloat("speed", std::nanf(""));
    store->SetFloat("speed", INFINITY);
    EXPECT_FALSE(store->HasKey("speed"));
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "\"speed\" was not set"), 2);
}

// One damaged file and its case name. The text is a C string, so it ends at the first zero byte
// and a case cannot contain one.
struct DamagedFile {
    const char* name;
    const char* text;
};

// Cases print as their name in test names and messages.
void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

class DamagedPreferencesTest : public PreferencesStoreTest,
                               public ::testing::WithParamInterface<DamagedFile> {};

// Opening moves the damaged file to the ".corrupt" name, warns once and starts without values. The
// save that follows must create a new file and leave that copy untouched.
TEST_P(DamagedPreferencesTest, KeepsTheFileAsideAndStartsEmpty) {
    WriteFile(GetParam().text);
    auto store = Open();
    // The truncated case does contain "a" = 1, so this also shows that nothing is picked out of a
    // damaged file.
    EXPECT_FALSE(store->HasKey("a"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Warning);
    EXPECT_NE(log.Entries()[0].text.find(file.string() + " is damaged"), std::string::npos)
        << log.Entries()[0].text;
    EXPECT_EQ(ReadFile(file.string() + ".corrupt"), GetParam().text);
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetInt("a"), 2);
    EXPECT_EQ(ReadFile(file.string() + ".corrupt"), GetParam().text) << "the damaged copy stays";
}

// An empty file counts as damaged, while a missing one is a normal first start without a warning.
// "Truncated" lacks just the outer closing brace. The unknown section and the list under "ints"
// are valid JSON, but not the layout the store expects, and they condemn the whole file.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreferencesTest,
                         ::testing::Values(DamagedFile{"Empty", ""},
                                           DamagedFile{"Truncated", "{\"ints\": {\"a\": 1}"},
                                           DamagedFile{"NotAnObject", "[1, 2]"},
                                           DamagedFile{"UnknownSection", "{\"colours\": {}}"},
                                           DamagedFile{"SectionNotAnObject", "{\"ints\": [1]}"},
                                           DamagedFile{"Binary", "\x01\x02garbage"}),
                         CaseName());

// Each file holds one entry "bad" that cannot be kept and one good entry.
struct BadEntry {
    const char* name;
    const char* text;
    // A part of the warning's text that tells this cause from the others.
    const char* problem;
    // True for a key found under two types: one of its entries is dropped and the other stays, so
    // HasKey still finds it.
    bool keyStays = false;  // under another type
};

// Cases print as their name in test names and messages.
void PrintTo(const BadEntry& c, std::ostream* os) {
    *os << c.name;
}

class BadPreferenceEntryTest : public PreferencesStoreTest,
                               public ::testing::WithParamInterface<BadEntry> {};

// In contrast to a damaged file, one unusable entry costs just that entry: the file is not set
// aside, a single warning names the key and the cause, and the next save writes a file that loads
// without warnings.
TEST_P(BadPreferenceEntryTest, LeavesOutTheEntryAndKeepsTheOthers) {
    WriteFile(GetParam().text);
    auto store = Open();
    EXPECT_EQ(store->GetString("kept"), "yes");
    EXPECT_EQ(store->HasKey("bad"), GetParam().keyStays);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Warning);
    EXPECT_NE(log.Entries()[0].text.find("the entry \"bad\""), std::string::npos)
        << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[0].text.find(GetParam().problem), std::string::npos)
        << log.Entries()[0].text;
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    // The next start finds a sound file with the other entries.
    store->SetInt("more", 1);
    ASSERT_TRUE(store->Save());
    // Drops the warning of the first start, so the check for an empty log below judges the second
    // start alone.
    log.Sink().Clear();
    auto again = Open();
    EXPECT_EQ(again->GetString("kept"), "yes");
    EXPECT_EQ(again->GetInt("more"), 1);
    EXPECT_TRUE(log.Entries().empty());
}

// 1e39 and -3.5e38 fit a double but lie beyond the largest float, about 3.4e38; 99999999999 lies
// beyond the largest 32-bit int, 2147483647. The literal in "TextNotUtf8" is split after \xff
// because the following "a" would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPreferenceEntryTest,
    ::testing::Values(BadEntry{"FloatBeyondFloatRange",
                               R"({"floats": {"bad": 1e39}, "strings": {"kept": "yes"}})",
                               "1e+39 is beyond the range of a float"},
                      BadEntry{"NegativeFloatBeyondFloatRange",
                               R"({"floats": {"bad": -3.5e38}, "strings": {"kept": "yes"}})",
                               "beyond the range of a float"},
                      BadEntry{"IntThatIsText",
                               R"({"ints": {"bad": "x"}, "strings": {"kept": "yes"}})",
                               "expected a whole number"},
                      BadEntry{"IntWithFraction",
                               R"({"ints": {"bad": 1.5}, "strings": {"kept": "yes"}})",
                               "expected a whole number"},
                      BadEntry{"IntBeyondIntRange",
                               R"({"ints": {"bad": 99999999999}, "strings": {"kept": "yes"}})",
                               "beyond the range of an int"},
                      BadEntry{"TextNotUtf8",
                               "{\"strings\": {\"bad\": \"Ad\xff"
                               "a\", \"kept\": \"yes\"}}",
                               "not valid UTF-8 text"},
                      BadEntry{"TextThatIsNumber", R"({"strings": {"bad": 3, "kept": "yes"}})",
                               "expected a text"},
                      BadEntry{"KeyUnderTwoTypes",
                               R"({"ints": {"bad": 1}, "strings": {"bad": "two", "kept": "yes"}})",
                               "stored under another type too", true}),
    CaseName());

TEST_F(PreferencesStoreTest, NeverWritesOverAFileItCouldNotKeepAside) {
    // A folder where the file should be: it cannot be read nor moved aside.
    fs::create_directories(file);
    auto store = Open();
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "will not be saved"), 1);
    store->SetInt("a", 1);
    // Whatever stands at the path could not be kept, so the store gives up saving rather than
    // replace it.
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(fs::is_directory(file));
}

// The name ".corrupt" is taken when the second file is set aside, so that one gets ".corrupt.2"
// and the first copy is not overwritten.
TEST_F(PreferencesStoreTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    WriteFile("first damage");
    Open();
    WriteFile("second damage");
    Open();
    EXPECT_EQ(ReadFile(file.string() + ".corrupt"), "first damage");
    EXPECT_EQ(ReadFile(file.string() + ".corrupt.2"), "second damage");
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning,
                               "kept as " + file.string() + ".corrupt.2 and"),
              1);
}

#ifndef __EMSCRIPTEN__
class PreferencesFaultTest : public PreferencesStoreTest {
protected:
    // A saved file with "a" = 1, and a store that holds a change of it.
    std::unique_ptr<PreferencesStore> SavedThenChanged() {
        auto store = Open();
        store->SetString("a", "saved");
        EXPECT_TRUE(store->Save());
        // 4096 characters make the new text longer than the 1024 bytes that the file size test
        // allows, so that save must run into the limit.
        store->SetString("a", std::string(4096, 'x'));
        return store;
    }
    // Reads the file through a new store while the one that failed still holds its change. Call it
    // with the faults switched off, since the new store uses the same system calls.
    void ExpectFileKept() {
        EXPECT_EQ(Open()->GetString("a"), "saved");
        EXPECT_EQ(Temporaries(), 0);
    }
    // Linux lists a process's open descriptors in this folder. The listing's own descriptor is
    // counted too, so a single result means little; compare two calls.
    static int OpenFileCount() {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            ++count;
        }
        return count;
    }
};

TEST_F(PreferencesFaultTest, AFullDiskFailsTheSaveAndKeepsTheFile) {
    auto store = SavedThenChanged();
    g_diskFull = true;
    // The result is kept in a variable so that the switch is off again before an expectation can
    // fail and report.
    const bool saved = store->Save();
    g_diskFull = false;
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "No space left on device"), 1);
    ExpectFileKept();
}

// Writing past RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process. Only when that
// signal is ignored, blocked or handled does write return EFBIG, the "File too large" expected
// here.
TEST_F(PreferencesFaultTest, TheFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
    auto store = SavedThenChanged();
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Just the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again after the save.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = store->Save();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "File too large"), 1);
    ExpectFileKept();
}

TEST_F(PreferencesFaultTest, AFailedFlushStillClosesTheFile) {
    auto store = SavedThenChanged();
    // Counted once the store exists, so descriptors that it holds for its lifetime are in both
    // counts and a difference comes from the save.
    const int before = OpenFileCount();
    g_failFsync = true;
    const bool saved = store->Save();
    g_failFsync = false;
    EXPECT_FALSE(saved);
    EXPECT_EQ(OpenFileCount(), before);
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "could not be saved"), 1);
    ExpectFileKept();
}

TEST_F(PreferencesFaultTest, AFileThatMayNotBeReadIsLeftAloneAndPlayedWithDefaults) {
    WriteFile(R"({"ints": {"a": 5}})");
    g_deniedPath = file.string();
    auto store = Open();
    // Cleared before the save, so the refusal below comes from what the store learned when it
    // opened, not from a second denied open.
    g_deniedPath.clear();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning,
                               file.string() +
                                   " cannot be read (Permission denied); the game plays with the "
                                   "default preferences and leaves the file as it is."),
              1);
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    // The file was never read, so saving would lose the 5 in it. It is not known to be damaged
    // either, hence no ".corrupt" copy.
    EXPECT_EQ(ReadFile(file), R"({"ints": {"a": 5}})");
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

// A second game on the same file (a process of its own) reads it, says
// which game holds it and never writes; once that game ends, the next one
// writes again.
TEST_F(PreferencesStoreTest, ASecondGameOnTheFileNamesTheFirstAndSavesNothing) {
    WriteFile(R"({"ints": {"level": 3}})");
    // An earlier game's longer id in the lock file: the first game's own
    // replaces all of it.
    std::ofstream(file.string() + ".lock") << "99999999999";
    // Two pipes set the order: the child reports on "ready" that its store is open, then waits on
    // "done" until the parent has finished its checks.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        {
            // The inner block destroys this store before _exit, which runs no destructors. _exit
            // also keeps the child from running the fixture's cleanup, which would delete the
            // folder under the parent.
            PreferencesStore store(std::make_unique<FilePreferencesStorage>(file));
            char byte = 1;
            [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
            n = ::read(done[0], &byte, 1);
        }
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the first game has opened its store; without this the parent could open the
    // file first and become its holder.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    {
        auto second = Open();
        EXPECT_EQ(second->GetInt("level"), 3) << "it plays with what the file holds";
        // The id must match to the last digit. If process 1234 wrote over the old "99999999999"
        // without shortening the file, it would read 12349999999.
        EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning,
                                   "is in use by another game (process " + std::to_string(first) +
                                       "); this game plays with what it holds and saves nothing"),
                  1);
        second->SetInt("level", 9);
        EXPECT_FALSE(second->Save());
        EXPECT_EQ(ReadFile(file), R"({"ints": {"level": 3}})");
    }
    [[maybe_unused]] auto n = ::write(done[1], &byte, 1);
    int status = 0;
    // Waits until the first process has really ended and so no longer holds the file; otherwise
    // the next store might still find it in use.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) {
        ::close(fd);
    }
    log.Sink().Clear();
    auto next = Open();
    next->SetInt("level", 4);
    EXPECT_TRUE(next->Save());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Open()->GetInt("level"), 4) << "stores of one game share its lock";
}

// Opening the store, not saving, clears the dead writer's file. Its ending has six characters, the
// form mkstemp gives, while "notmine" has seven and must survive.
TEST_F(PreferencesStoreTest, AWriterLeavesNoTemporaryFileAndTheNextGameClearsADeadOnesFiles) {
    WriteFile(R"({"ints": {"a": 1}})");
    // What a writer killed halfway leaves, and a file that only looks alike.
    std::ofstream(file.string() + ".tmp.Ab12Cd") << "{\"ints\": {";
    std::ofstream(file.string() + ".tmp.notmine") << "kept";
    auto store = Open();
    EXPECT_FALSE(fs::exists(file.string() + ".tmp.Ab12Cd"));
    EXPECT_TRUE(fs::exists(file.string() + ".tmp.notmine"));
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Save());
    // The one left is ".tmp.notmine"; the save's own temporary file is gone.
    EXPECT_EQ(Temporaries(), 1);
}

TEST_F(PreferencesStoreTest, AFileLargerThan16MegabytesIsSetAsideOnceAndTheNextStartIsClean) {
    // Spaces before "{}" are valid JSON, so size is the one reason to refuse this file. It has 17
    // * 1048576 + 2 bytes, which the warning rounds to 17.0 MB.
    WriteFile(std::string(17u * 1024u * 1024u, ' ') + "{}");
    Open();
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning,
                               file.string() +
                                   " is unreadable: it is 17.0 MB, above the limit of 16 MB; it "
                                   "was kept as " +
                                   file.string() + ".corrupt"),
              1);
    log.Sink().Clear();
    auto next = Open();
    next->SetInt("a", 1);
    EXPECT_TRUE(next->Save());
    EXPECT_TRUE(log.Entries().empty());
}

// An editor's way: the link stays a link and the file it points to changes.
TEST_F(PreferencesStoreTest, ALinkedFileIsWrittenAndSetAsideThroughTheLink) {
    const fs::path real = folder / "real" / "prefs.json";
    fs::create_directories(real.parent_path());
    fs::create_directories(file.parent_path());
    std::ofstream(real) << R"({"ints": {"a": 1}})";
    // The link is relative, "../real/prefs.json", so it has to be resolved from the link's own
    // folder and not from the working directory.
    fs::create_symlink(fs::relative(real, file.parent_path()), file);
    auto store = Open();
    EXPECT_EQ(store->GetInt("a"), 1);
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Save());
    // Renaming a new file onto the link's path would replace the link itself, so the save has to
    // find the target and replace that.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Open()->GetInt("a"), 2);
    store.reset();

    std::ofstream(real) << "damaged";
    Open();
    EXPECT_TRUE(fs::is_symlink(file));
    // The copy lies beside the real file, not beside the link.
    EXPECT_EQ(ReadFile(real.string() + ".corrupt"), "damaged");
}

TEST_F(PreferencesStoreTest, APipeInThePlaceOfTheFileIsNotWaitedOn) {
    fs::create_directories(file.parent_path());
    // A plain open of a pipe for reading blocks until a writer appears, and none ever does here,
    // so a store that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto store = Open();
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "it is not a regular file"), 1);
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
}
#endif

TEST_F(PreferencesStoreTest, AFailedSaveIsReportedOnceAndRetried) {
    // The file's folder is taken by a plain file, so it cannot be created.
    fs::create_directories(folder);
    std::ofstream(folder / "nested") << "x";
    auto store = Open();
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    // The second failure has the same cause and adds no warning, but the store stays dirty so that
    // a later save tries again.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "could not be saved to"), 1);
    EXPECT_TRUE(store->IsDirty());
    // With the plain file gone the folder can be created, and the same store saves its pending
    // change without being set again.
    fs::remove(folder / "nested");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

}  // namespace
