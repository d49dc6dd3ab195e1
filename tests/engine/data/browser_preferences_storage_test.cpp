// The browser's preferences storage under node, on a stand-in for the
// page's localStorage that can be filled up or turned off: damaged entries
// kept as on the desktop, a full storage asked again at most once a second
// with one warning, and an entry too large to move aside left where it is.
#ifdef __EMSCRIPTEN__

#include "engine/data/browser_preferences_storage.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/preferences_store.hpp"
#include "engine/runtime/log.hpp"

// A localStorage of `quota` characters in all (keys and texts, as browsers
// count them); `refuse` makes every call throw, as a browser with site data
// blocked does. It counts the setItem calls.
// clang-format off
EM_JS(void, install_test_storage, (int quota, int refuse), {
    const entries = new Map();
    const used = () => [...entries].reduce((n, [k, v]) => n + k.length + v.length, 0);
    const check = () => {
        if (refuse) {
            throw new Error('SecurityError');
        }
    };
    globalThis.localStorage = {
        sets: 0,
        getItem(key) {
            check();
            return entries.has(key) ? entries.get(key) : null;
        },
        setItem(key, value) {
            check();
            this.sets++;
            const before = entries.has(key) ? key.length + entries.get(key).length : 0;
            if (used() - before + key.length + String(value).length > quota) {
                throw new Error('QuotaExceededError');
            }
            entries.set(key, String(value));
        },
        removeItem(key) {
            check();
            entries.delete(key);
        },
    };
});

EM_JS(int, test_storage_set_calls, (), {
    return globalThis.localStorage.sets;
});
// clang-format on

namespace {

using Engine::BrowserPreferencesStorage;
using Engine::PreferencesStore;

std::string Get(const std::string& key) {
    std::string text, error;
    Engine::BrowserPreferencesStorage storage(key);
    return storage.Read(text, error) == Engine::PreferencesStorage::ReadResult::Ok ? text
                                                                                   : "(none)";
}

void Put(const std::string& key, const std::string& text) {
    std::string error;
    ASSERT_TRUE(Engine::BrowserPreferencesStorage(key).Write(text, error)) << error;
}

class BrowserStorageTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::AddSink(log); }
    void TearDown() override { Engine::Log::RemoveSink(log); }
    std::unique_ptr<BrowserPreferencesStorage> Storage() {
        return std::make_unique<BrowserPreferencesStorage>("prefs", [this] { return now; });
    }
    std::shared_ptr<Engine::Log::MemorySink> log = std::make_shared<Engine::Log::MemorySink>();
    double now = 100.0;
};

TEST_F(BrowserStorageTest, KeepsEveryDamagedCopyBesideTheOthers) {
    install_test_storage(1 << 20, 0);
    for (const char* damaged : {"{\"ints\": {", "not json", "[1, 2"}) {
        Put("prefs", damaged);
        PreferencesStore store(Storage());
        EXPECT_EQ(store.GetInt("level", -1), -1);
        store.SetInt("level", 3);
        EXPECT_TRUE(store.Save()) << "the store goes on after a damaged entry";
    }
    EXPECT_EQ(Get("prefs.corrupt"), "{\"ints\": {");
    EXPECT_EQ(Get("prefs.corrupt.2"), "not json");
    EXPECT_EQ(Get("prefs.corrupt.3"), "[1, 2");
    EXPECT_EQ(log->Count(Engine::Log::Level::Warning, "prefs.corrupt.3"), 1);
}

TEST_F(BrowserStorageTest, AFullStorageIsAskedAgainAfterLongerAndLongerWaitsWithOneWarning) {
    install_test_storage(100, 0);
    PreferencesStore store(Storage());
    store.SetString("name", std::string(100, 'x'));  // more than the storage holds
    // Saved at every frame of ten seconds at 60 frames a second.
    for (int frame = 0; frame < 600; ++frame) {
        EXPECT_FALSE(store.Save());
        now += 1.0 / 60.0;
    }
    // Asked at 0, 1, 3 and 7 seconds: never more than once a second.
    EXPECT_EQ(test_storage_set_calls(), 4);
    EXPECT_EQ(log->Count(Engine::Log::Level::Warning, "could not be saved"), 1);

    // Room again: the next try after the wait saves it.
    store.SetString("name", "short");
    now += BrowserPreferencesStorage::LongestWaitSeconds;
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_NE(Get("prefs"), "(none)");
}

TEST_F(BrowserStorageTest, AnEntryTooLargeToCopyAsideIsReportedAndLeftAndTheGamePlaysOn) {
    install_test_storage(64, 0);
    const std::string damaged(40, 'x');
    Put("prefs", damaged);
    PreferencesStore store(Storage());
    EXPECT_EQ(log->Count(Engine::Log::Level::Warning, "too large"), 1);
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Save()) << "it must not write over the entry it could not keep";
    EXPECT_EQ(store.GetInt("level"), 2) << "the game plays on with what it set";
    EXPECT_EQ(Get("prefs"), damaged);
    EXPECT_EQ(Get("prefs.corrupt"), "(none)");
}

TEST_F(BrowserStorageTest, AStorageTurnedOffGivesAnEmptyStoreThatIsNotSaved) {
    install_test_storage(1 << 20, 1);
    PreferencesStore store(Storage());
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(log->Count(Engine::Log::Level::Warning, "does not let the page"), 1);
}

}  // namespace

#endif  // __EMSCRIPTEN__
