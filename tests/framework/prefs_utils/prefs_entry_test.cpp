/*
 * Checks the typed preference entries against the preferences store they write to. An entry acts
 * as a typed view of one key, so the tests read back through a second entry or through raw calls
 * on the same key. The fixture keeps the store in memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "framework/prefs_utils/prefs_entry_bool.hpp"
#include "framework/prefs_utils/prefs_entry_float.hpp"
#include "framework/prefs_utils/prefs_entry_int.hpp"
#include "framework/prefs_utils/prefs_entry_string.hpp"
#include "support/engine_fixture.hpp"

namespace {

using namespace Quorvale::Ostrel::Common::PrefsUtils;
namespace Prefs = Engine::Preferences;

class PrefsEntries : public EngineTest {
protected:
    // Set before a test body touches a preference, so that values go to memory and not to the
    // user's real preferences.
    PrefsEntries() {
        Prefs::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
    }
    // The in-memory factory must not outlive the fixture that installed it.
    ~PrefsEntries() override { Prefs::SetStorageFactory(nullptr); }
};

TEST_F(PrefsEntries, AFreshKeyReadsTheKindsAbsentValue) {
    const PrefsEntryInt i("i");
    const PrefsEntryFloat f("f");
    const PrefsEntryString s("s");
    const PrefsEntryBool b("b");
    EXPECT_FALSE(i.HasValue() || f.HasValue() || s.HasValue() || b.HasValue());
    EXPECT_EQ(i.Value(), 0);
    EXPECT_EQ(f.Value(), 0.0f);
    EXPECT_EQ(s.Value(), "");
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(b.Key(), "b");
}

TEST_F(PrefsEntries, ValuesLiveInTheStoreOnly) {
    const PrefsEntryFloat f("volume");
    const PrefsEntryString s("name");
    f.SetValue(0.25f);
    s.SetValue("Claw");
    EXPECT_EQ(PrefsEntryFloat("volume").Value(), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Claw");
    // Written past the entry; s would still say "Claw" if it kept a copy.
    Prefs::SetString("name", "Other");
    EXPECT_EQ(s.Value(), "Other");
}

TEST_F(PrefsEntries, BoolIsStoredAsTheIntOneOrZero) {
    const PrefsEntryBool b("done");
    // Shares the key with b, so each entry sees what the other wrote.
    const PrefsEntryInt i("done");
    b.SetValue(true);
    EXPECT_EQ(Prefs::GetInt("done"), 1);
    EXPECT_EQ(i.Value(), 1);
    i.SetValue(5);
    EXPECT_TRUE(b.Value());
    // Like 5, -1 reads as true: the rule is non-zero, not equal to one or positive.
    i.SetValue(-1);
    EXPECT_TRUE(b.Value());
    i.SetValue(0);
    EXPECT_FALSE(b.Value());
    b.SetValue(false);
    // The fallback 9 would come back if writing false removed the key.
    EXPECT_EQ(Prefs::GetInt("done", 9), 0);
}

TEST_F(PrefsEntries, WritingTheAbsentValueStillStoresAndDeleteRemoves) {
    const PrefsEntryInt i("zero");
    const PrefsEntryBool b("no");
    const PrefsEntryString s("empty");
    // These values equal what an absent key reads as, so only HasValue can tell them apart.
    i.SetValue(0);
    b.SetValue(false);
    s.SetValue("");
    EXPECT_TRUE(i.HasValue() && b.HasValue() && s.HasValue());

    i.SetValue(7);
    i.Delete();
    EXPECT_FALSE(i.HasValue());
    EXPECT_EQ(i.Value(), 0);
    i.Delete();  // absent: nothing changes
    EXPECT_FALSE(i.HasValue());
    EXPECT_TRUE(b.HasValue());
}

}  // namespace
