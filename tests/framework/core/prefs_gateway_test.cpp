/*
 * Checks the stored keys and the value handling of the preference entries for level progress. The
 * fixture swaps the storage for one in memory, the tests read and write through the gateway, and
 * the raw engine preferences are read once to see what was really stored.
 */
#include "framework/core/prefs_gateway.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "framework/core/prefs_keys.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace Gateway = Quorvale::Ostrel::Common::Core::PrefsGateway::LevelManagement;
namespace Keys = Quorvale::Ostrel::Common::Core::Constants::PrefsKeys;

class PrefsGatewayTest : public EngineTest {
protected:
    PrefsGatewayTest() {
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
    }
    // The factory is shared by the whole process, so it is reset before the base fixture is torn
    // down and later tests do not inherit it.
    ~PrefsGatewayTest() override { Engine::Preferences::SetStorageFactory(nullptr); }
};

// The keys live on players' devices: they must never change.
TEST_F(PrefsGatewayTest, KeysAreTheFrameworkPrefixAndTheEntryName) {
    // The keys are spelled out here instead of taken from the constants, so that changing a
    // constant fails the test.
    EXPECT_EQ(Gateway::LastSuccessfulLevelIndex().Key(),
              "Quorvale.Ostrel.Common__LastSuccessfulLevelIndex");
    EXPECT_EQ(Gateway::DidCompleteAtLeastOnce().Key(),
              "Quorvale.Ostrel.Common__DidCompleteAtLeastOnce");
    EXPECT_EQ(Gateway::LastSuccessfulVirtualLevelIndex().Key(),
              "Quorvale.Ostrel.Common__LastSuccessfulVirtualLevelIndex");
    EXPECT_EQ(Gateway::LastSuccessfulLevelIndex().Key(), Keys::LastSuccessfulLevelIndex);
}

TEST_F(PrefsGatewayTest, EntriesHaveNoDefaultAndTheFlagIsStoredAsAnInt) {
    EXPECT_FALSE(Gateway::LastSuccessfulLevelIndex().HasValue());
    EXPECT_FALSE(Gateway::DidCompleteAtLeastOnce().HasValue());
    Gateway::DidCompleteAtLeastOnce().SetValue(true);
    EXPECT_EQ(Engine::Preferences::GetInt(Keys::DidCompleteAtLeastOnce), 1);
    // Zero is a stored value like any other: HasValue depends on the entry having been set, not on
    // its content.
    Gateway::LastSuccessfulVirtualLevelIndex().SetValue(0);
    EXPECT_TRUE(Gateway::LastSuccessfulVirtualLevelIndex().HasValue());
    EXPECT_EQ(&Gateway::LastSuccessfulLevelIndex(), &Gateway::LastSuccessfulLevelIndex());
}

}  // namespace
