/*
 * Reports level results to the progression manager and checks the three places where they show:
 * the stored progress entries, the manager's flags for the current level, and the result events
 * caught by the fixture. The tests run against a booted module and a probe loader, because a
 * completed load is what opens the manager for the next result. Most start from BootAndLoad,
 * report through HandleLevelComplete and read the outcome back. The remaining ones cover results
 * that are refused, steps that are switched off, and the listener's removal.
 */
#include "framework/level_management/progression_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/preferences.hpp"
#include "framework/core/prefs_gateway.hpp"
#include "level_fixture.hpp"
#include "probe_loader.hpp"

namespace {

using namespace LevelTesting;
using Level = Engine::Log::Level;
namespace Progress = Common::Core::PrefsGateway::LevelManagement;

class ProgressionManagerTest : public LevelFixture<ProbeLoader, ProbeDatabase> {
protected:
    // Five levels, level `current` loaded.
    void BootAndLoad(int current) {
        // The list is filled before the boot and the loads, so that indices 0 to 4 exist when a
        // level is asked for.
        database->levels = {"a", "b", "c", "d", "e"};
        Boot();
        // The first level is loaded even when another one is wanted, since the manager refuses
        // results in a session without a first level. With nothing stored it is level 0, so only
        // other indices need a second load.
        loader->LoadFirstLevel();
        if (current != 0) {
            loader->LoadLevelWithIndex(current);
        }
        // Drops what the boot and the loads logged, so that a test sees only the lines its results
        // caused.
        log.Sink().Clear();
    }
    // Asks for presence and not for values, because an absent entry reads the same as a stored 0
    // or false.
    bool NothingStored() const {
        return !Progress::LastSuccessfulLevelIndex().HasValue() &&
               !Progress::LastSuccessfulVirtualLevelIndex().HasValue() &&
               !Progress::DidCompleteAtLeastOnce().HasValue();
    }
};

TEST_F(ProgressionManagerTest, ASuccessOnTheLastLevelRecordsEverything) {
    BootAndLoad(4);
    // Level 0 and then level 4 were loaded, so the virtual index is 1 while the level index is 4.
    // The two stored numbers cannot be mistaken for each other.
    ASSERT_EQ(loader->VirtualCurrentLevelIndex(), 1);
    progression->HandleLevelComplete(true, 250);

    EXPECT_EQ(Progress::LastSuccessfulLevelIndex().Value(), 4);
    EXPECT_EQ(Progress::LastSuccessfulVirtualLevelIndex().Value(), 1);
    EXPECT_TRUE(Progress::DidCompleteAtLeastOnce().Value());
    // Reading the raw key pins its name and its int form; a change to either would lose progress
    // that is already saved.
    EXPECT_EQ(Engine::Preferences::GetInt("Quorvale.Ostrel.Common__DidCompleteAtLeastOnce"), 1);
    EXPECT_TRUE(progression->DidHandleCompleteForCurrentLevel());
    EXPECT_TRUE(progression->WasLatestCompleteASuccess());
    ASSERT_EQ(events.results.size(), 1u);
    EXPECT_EQ(events.results[0].LevelIndex(), 4);
    // The name is built from the index; the database entry at index 4 is "e".
    EXPECT_EQ(events.results[0].LevelName(), "Level_4");
    EXPECT_EQ(events.results[0].Score(), 250);
    EXPECT_TRUE(events.results[0].IsSuccess());
    EXPECT_TRUE(LM::ProgressionManager::HasAnyProgressionData());
}

TEST_F(ProgressionManagerTest, ASuccessBeforeTheLastLevelLeavesTheCompletionFlag) {
    BootAndLoad(3);
    progression->HandleLevelComplete(true);
    EXPECT_EQ(Progress::LastSuccessfulLevelIndex().Value(), 3);
    // Index 4 is the last of the five, so level 3 leaves the flag absent, not stored as false.
    EXPECT_FALSE(Progress::DidCompleteAtLeastOnce().HasValue());
}

TEST_F(ProgressionManagerTest, AFailureStoresNothing) {
    BootAndLoad(2);
    progression->HandleLevelComplete(false, 5);
    EXPECT_TRUE(NothingStored());
    EXPECT_FALSE(progression->WasLatestCompleteASuccess());
    // A failure also uses up the level's one result.
    EXPECT_TRUE(progression->DidHandleCompleteForCurrentLevel());
    ASSERT_EQ(events.results.size(), 1u);
    EXPECT_FALSE(events.results[0].IsSuccess());
}

TEST_F(ProgressionManagerTest, AnOverriddenLevelIsStoredButDoesNotMarkTheCurrentOne) {
    BootAndLoad(0);
    // The third argument names level 2 while level 0 is loaded. The store and the event take the
    // 2, and the flag of the loaded level stays clear.
    progression->HandleLevelComplete(true, 0, 2);
    EXPECT_EQ(Progress::LastSuccessfulLevelIndex().Value(), 2);
    EXPECT_FALSE(progression->DidHandleCompleteForCurrentLevel());
    EXPECT_EQ(events.results.back().LevelIndex(), 2);
}

TEST_F(ProgressionManagerTest, ASecondResultIsRefusedUntilTheNextLoadCompletes) {
    BootAndLoad(1);
    progression->HandleLevelComplete(false);
    progression->HandleLevelComplete(true, 0, 3);  // refused, even with an override
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{
                  "ProgressionManager: Complete of level 1 already handled! Ignoring."});
    EXPECT_EQ(events.results.size(), 1u);
    // Neither the 3 nor a second event got through, so the refusal comes before every step of the
    // second call.
    EXPECT_TRUE(NothingStored());

    // The index stays 1; it is the completed load that clears the handled flag.
    loader->ReloadCurrentLevel();
    EXPECT_FALSE(progression->DidHandleCompleteForCurrentLevel());
    EXPECT_FALSE(progression->WasLatestCompleteASuccess());  // kept across loads
    progression->HandleLevelComplete(true);
    EXPECT_EQ(events.results.size(), 2u);
}

TEST_F(ProgressionManagerTest, AResultBeforeTheFirstLevelIsRefused) {
    database->levels = {"a", "b"};
    Boot();
    loader->LoadLevelWithIndex(0);  // not LoadFirstLevel: the session has no first level
    progression->HandleLevelComplete(true);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"ProgressionManager: Cannot handle level "
                                                     "complete, no levels are loaded yet!"});
    EXPECT_TRUE(NothingStored());
    EXPECT_TRUE(events.results.empty());
}

TEST_F(ProgressionManagerTest, WithoutSafetyChecksEveryAllowedStepRunsAgain) {
    BootAndLoad(4);
    progression->HandleLevelComplete(true);
    // With the entry gone, a 4 found below can only come from the second call.
    Progress::LastSuccessfulLevelIndex().Delete();
    // The last argument turns the safety checks off, so a level already handled is recorded again
    // without a warning. The 9 overrides the virtual index, which would otherwise be 1.
    progression->HandleLevelComplete(true, 0, std::nullopt, 9, false);
    EXPECT_EQ(Progress::LastSuccessfulLevelIndex().Value(), 4);
    EXPECT_EQ(Progress::LastSuccessfulVirtualLevelIndex().Value(), 9);
    EXPECT_EQ(events.results.size(), 2u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ProgressionManagerTest, TheSwitchesSkipTheirSteps) {
    BootAndLoad(4);
    // The checks stay on here; the six false values after them each leave out a step, down to the
    // flags and the event.
    progression->HandleLevelComplete(true, 0, std::nullopt, std::nullopt, true, false, false, false,
                                     false, false, false);
    EXPECT_TRUE(NothingStored());
    EXPECT_FALSE(progression->DidHandleCompleteForCurrentLevel());
    EXPECT_FALSE(progression->WasLatestCompleteASuccess());
    EXPECT_TRUE(events.results.empty());
}

TEST_F(ProgressionManagerTest, ProgressionDataIgnoresTheVirtualIndex) {
    BootAndLoad(0);
    EXPECT_FALSE(LM::ProgressionManager::HasAnyProgressionData());
    Progress::LastSuccessfulVirtualLevelIndex().SetValue(3);
    EXPECT_FALSE(LM::ProgressionManager::HasAnyProgressionData());
    // A stored false counts as progression data too: the query looks at whether the entry exists,
    // not at its value.
    Progress::DidCompleteAtLeastOnce().SetValue(false);
    EXPECT_TRUE(LM::ProgressionManager::HasAnyProgressionData());
}

// The manager listens from its second boot pass on; a module that went (its
// runtime ended) must leave no listener behind for a later runtime's loads.
TEST_F(ProgressionManagerTest, ItsListenerGoesWithTheModule) {
    using Completed = LM::Events::LevelLoadCompletedEvent;
    // Counted against a baseline, so listeners already on the bus do not matter.
    const int before = Bus<Completed>::ListenerCount();
    Boot();  // the manager and the fixture's recorder
    ASSERT_EQ(Bus<Completed>::ListenerCount(), before + 2);

    // Only the manager goes, so the count falls by one and the fixture's recorder remains.
    progression.reset();

    EXPECT_EQ(Bus<Completed>::ListenerCount(), before + 1);
}

}  // namespace
