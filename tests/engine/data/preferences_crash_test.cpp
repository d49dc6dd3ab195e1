// Crash-safe preferences: a child process changes every value in a loop,
// saving after each round, and is killed with SIGKILL at random moments;
// after each kill the file loads without a word and holds, for every key,
// the values of the last round the child saved or of the one it was saving.

#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/data/preferences_store.hpp"
#include "engine/runtime/log.hpp"
#include "support/temp_path.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::FilePreferencesStorage;
using Engine::PreferencesStore;

constexpr int kKeys = 40;
constexpr int kKills = 200;

std::unique_ptr<PreferencesStore> Open(const fs::path& file) {
    return std::make_unique<PreferencesStore>(std::make_unique<FilePreferencesStorage>(file));
}

std::string Key(const char* kind, int i) {
    return std::string(kind) + std::to_string(i);
}

// Round n sets every int to n, every float to n / 2 and every text to "round n",
// and reports n through `report` once it is saved. Never returns.
[[noreturn]] void ChangeValuesUntilKilled(const fs::path& file, int report) {
    auto store = Open(file);
    for (int round = store->GetInt(Key("int", 0), 0) + 1;; ++round) {
        for (int i = 0; i < kKeys; ++i) {
            store->SetInt(Key("int", i), round);
            store->SetFloat(Key("float", i), static_cast<float>(round) / 2.0f);
            store->SetString(Key("text", i), "round " + std::to_string(round));
        }
        if (store->Save() && ::write(report, &round, sizeof round) != sizeof round) {
            ::_exit(1);
        }
    }
}

TEST(PreferencesCrashTest, EveryKillLeavesEachValueOldOrNew) {
    const fs::path folder = UniqueTempPath("claw_prefs_kill");
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    std::mt19937 random(14);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 3000);
    int saved = 0;  // the last round known to be saved
    for (int kill = 0; kill < kKills; ++kill) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            ChangeValuesUntilKilled(file, reports[1]);
        }
        ::close(reports[1]);
        // Once the child has saved a round, however slow the machine, the
        // kill falls at a random moment of the rounds that follow.
        ASSERT_EQ(::read(reports[0], &saved, sizeof saved), static_cast<ssize_t>(sizeof saved));
        ::usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        for (int round = 0; ::read(reports[0], &round, sizeof round) == sizeof round;) {
            saved = round;
        }
        ::close(reports[0]);

        Engine::Log::ScopedCapture log;
        auto store = Open(file);
        ASSERT_TRUE(log.Entries().empty()) << "kill " << kill << ": " << log.Entries()[0].text;
        const int round = store->GetInt(Key("int", 0), 0);
        ASSERT_TRUE(round == saved || round == saved + 1)
            << "kill " << kill << ": round " << round << ", saved " << saved;
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store->GetInt(Key("int", i), 0), round) << "kill " << kill;
            ASSERT_EQ(store->GetFloat(Key("float", i), 0.0f), static_cast<float>(round) / 2.0f)
                << "kill " << kill;
            ASSERT_EQ(store->GetString(Key("text", i)),
                      round == 0 ? "" : "round " + std::to_string(round))
                << "kill " << kill;
        }
        saved = round;
    }
    fs::remove_all(folder);
}

}  // namespace

#endif
