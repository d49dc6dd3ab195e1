// The preferences store on a real file: values by type, atomic saves, and
// damaged or unreadable files that are kept aside instead of lost.

#include "support/temp_path.hpp"
#include "engine/data/preferences_store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/runtime/log.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::FilePreferencesStorage;
using Engine::PreferencesStore;

class PreferencesStoreTest : public ::testing::Test {
protected:
    PreferencesStoreTest() {
        folder = UniqueTempPath("claw_prefs");
        fs::remove_all(folder);
        file = folder / "nested" / "prefs.json";
    }
    ~PreferencesStoreTest() override { fs::remove_all(folder); }

    std::unique_ptr<PreferencesStore> Open() {
        return std::make_unique<PreferencesStore>(std::make_unique<FilePreferencesStorage>(file));
    }
    void WriteFile(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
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
    store->SetFloat("volume", 0.1f);
    store->SetString("name", "Ada \"the\" player");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    EXPECT_TRUE(store->IsDirty());
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->IsDirty());
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    auto again = Open();
    EXPECT_EQ(again->GetInt("level"), 3);
    EXPECT_EQ(again->GetFloat("volume"), 0.1f);  // exactly the same float
    EXPECT_EQ(again->GetString("name"), "Ada \"the\" player");
    EXPECT_FALSE(again->HasKey("gone"));
    // Another type than stored gives the default; setting replaces the type.
    EXPECT_EQ(again->GetInt("volume", -1), -1);
    EXPECT_EQ(again->GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(again->GetString("level", "none"), "none");
    again->SetString("level", "high");
    EXPECT_EQ(again->GetInt("level", -1), -1);
    EXPECT_EQ(again->GetString("level"), "high");
    again->DeleteAll();
    EXPECT_FALSE(again->HasKey("name"));
    EXPECT_TRUE(again->Save());
    EXPECT_FALSE(Open()->HasKey("name"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesStoreTest, SettingTheSameValueChangesNothing) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Save();
    store->SetInt("a", 1);
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(PreferencesStoreTest, RefusesNonFiniteFloats) {
    auto store = Open();
    store->SetFloat("speed", std::nanf(""));
    store->SetFloat("speed", INFINITY);
    EXPECT_FALSE(store->HasKey("speed"));
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "\"speed\" was not set"), 2);
}

class DamagedPreferencesTest : public PreferencesStoreTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedPreferencesTest, KeepsTheFileAsideAndStartsEmpty) {
    WriteFile(GetParam());
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Warning);
    EXPECT_NE(log.Entries()[0].text.find(file.string() + " is damaged"), std::string::npos)
        << log.Entries()[0].text;
    EXPECT_EQ(ReadFile(file.string() + ".corrupt"), GetParam());
    store->SetInt("a", 2);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetInt("a"), 2);
    EXPECT_EQ(ReadFile(file.string() + ".corrupt"), GetParam()) << "the damaged copy stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreferencesTest,
                         ::testing::Values("", "{\"ints\": {\"a\": 1}", "[1, 2]",
                                           "{\"ints\": {\"a\": \"x\"}}", "{\"ints\": {\"a\": 1.5}}",
                                           "{\"ints\": {\"a\": 99999999999}}",
                                           "{\"ints\": {\"a\": 1}, \"floats\": {\"a\": 1}}",
                                           "{\"colours\": {}}", "\x01\x02garbage"));

TEST_F(PreferencesStoreTest, NeverWritesOverAFileItCouldNotKeepAside) {
    // A folder where the file should be: it cannot be read nor moved aside.
    fs::create_directories(file);
    auto store = Open();
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "will not be saved"), 1);
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(PreferencesStoreTest, AFailedSaveIsReportedOnceAndRetried) {
    // The file's folder is taken by a plain file, so it cannot be created.
    fs::create_directories(folder);
    std::ofstream(folder / "nested") << "x";
    auto store = Open();
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "could not be saved to"), 1);
    EXPECT_TRUE(store->IsDirty());
    fs::remove(folder / "nested");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

}  // namespace
