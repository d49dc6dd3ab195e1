/*
 * Drives a loader built on ProbeLoader through its public requests and checks which level it
 * picks, which events it raises, what it logs and how its two indices move. A test fills the
 * database, boots, makes requests and then compares the recorded started and completed events, the
 * log lines and the loader's own state. Stored progress values and start settings are written
 * before the boot, because the loader reads them from then on. With loadFrames left alone a load
 * finishes inside the request call, so frames are advanced only where a test makes the load wait.
 * Three tables cover virtual index recovery, SmartLoad and the choice of the first level.
 */
#include "framework/level_management/loaders/level_loader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "framework/core/prefs_gateway.hpp"
#include "framework/utility/global_component_surrogate.hpp"
#include "level_fixture.hpp"
#include "probe_loader.hpp"

namespace {

using namespace LevelTesting;
using LM::Loaders::LevelLoadMethodAfterCompletion;
using LM::Loaders::VirtualLevelIndexPersistence;
using Level = Engine::Log::Level;
namespace Progress = Common::Core::PrefsGateway::LevelManagement;

// Start of the loader's own lines. The error raised inside the load phase is expected as
// "ProbeLoader: ..." instead, without the "(base)" part.
const std::string kPrefix = "ProbeLoader (base)";

class LevelLoaderTest : public LevelFixture<ProbeLoader, ProbeDatabase> {
protected:
    // The list is filled before Boot, so the modules never start against a database whose levels
    // arrive later.
    void BootWith(std::vector<std::string> levels) {
        database->levels = std::move(levels);
        Boot();
    }
    // Valid indices are 0 to 2. The wrap examples rest on this count: the level after 2 is 0, and
    // index 7 becomes 7 % 3 = 1.
    void BootThreeLevels() { BootWith({"a", "b", "c"}); }

    // The refusal line for a request made during a load. It is compared as a whole, so the wording
    // must match the loader's exactly.
    std::string AlreadyLoading() const {
        return kPrefix + ": Already loading a level! Ignoring load request.";
    }
};

// ---------------------------------------------------------------------------
// The worked sequence: three levels, a fresh store, default settings.

enum class Request { First, Next, Reload };

// One request with its expected outcome. The database index in loaded wraps at the level count,
// while the virtual index keeps counting and feeds the label: virtual index 3 gives "LEVEL 4" even
// though level 0 is loaded.
struct SequenceStep {
    Request request;
    int loaded;
    LoadRecord fields;  // before, after, reload, virtual before, virtual after
    std::string label;
};

// Each row continues from the state the row before it left, so rows cannot be reordered or removed
// alone. The reload in the third row keeps both indices at 1. In the last row the two indices
// part: the database index wraps from 2 to 0 while the virtual one goes on from 2 to 3.
TEST_F(LevelLoaderTest, WorkedSequenceOfFiveRequestsOnThreeLevels) {
    const std::vector<SequenceStep> steps = {
        {Request::First, 0, {-1, 0, false, -1, 0}, "LEVEL 1"},
        {Request::Next, 1, {0, 1, false, 0, 1}, "LEVEL 2"},
        {Request::Reload, 1, {1, 1, true, 1, 1}, "LEVEL 2"},
        {Request::Next, 2, {1, 2, false, 1, 2}, "LEVEL 3"},
        {Request::Next, 0, {2, 0, false, 2, 3}, "LEVEL 4"},
    };
    BootThreeLevels();
    // Randomized is the default, yet the order below is linear, because random mode also needs
    // DidCompleteAtLeastOnce, which a fresh store does not have.
    ASSERT_EQ(loader->LevelLoadMethodAfterCompletion(), LevelLoadMethodAfterCompletion::Randomized);
    ASSERT_EQ(loader->VirtualLevelIndexPersistence(), VirtualLevelIndexPersistence::Persistent);

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        const SequenceStep& step = steps[i];
        // Both indices are taken before the request, since they are what a started listener must
        // still see during it.
        const int previous = loader->CurrentLevelIndex();
        const int previousVirtual = loader->VirtualCurrentLevelIndex();
        switch (step.request) {
            case Request::First:
                loader->LoadFirstLevel();
                break;
            case Request::Next:
                loader->LoadNextLevel();
                break;
            case Request::Reload:
                loader->ReloadCurrentLevel();
                break;
        }
        // These two must stop the test on failure, because the lines below index the vectors with
        // i. They also show that the load completed within the request call, as no frame has been
        // advanced.
        ASSERT_EQ(events.started.size(), i + 1);
        ASSERT_EQ(events.completed.size(), i + 1);
        const LoadRecord& started = events.started[i];
        const LoadRecord& completed = events.completed[i];
        EXPECT_TRUE(started.SameLoad(step.fields));
        EXPECT_TRUE(completed.SameLoad(step.fields));
        EXPECT_EQ(completed.name, "Level_" + std::to_string(step.loaded));
        EXPECT_EQ(events.labels[i], step.label);
        // Started listeners still see the old indices; completed listeners
        // the new ones, with IsLoading still set.
        EXPECT_EQ(started.loaderCurrentIndex, previous);
        EXPECT_EQ(started.loaderVirtualIndex, previousVirtual);
        EXPECT_TRUE(started.loaderIsLoading);
        EXPECT_EQ(completed.loaderCurrentIndex, step.loaded);
        EXPECT_EQ(completed.loaderVirtualIndex, step.fields.virtualAfter);
        EXPECT_TRUE(completed.loaderIsLoading);
        EXPECT_FALSE(loader->IsLoading());
        // The index that completed listeners saw is also the one that remains after the load.
        EXPECT_EQ(loader->CurrentLevelIndex(), step.loaded);
    }
    // The first load has index -1 as its previous level, so there is nothing to unload and the
    // loader says so. A later load would not log this line, which is why the front of the list is
    // checked.
    EXPECT_EQ(Infos().front(), kPrefix + ": Skipping unload because previousLevelIndex is -1.");
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_TRUE(Warnings().empty());
}

// The journal holds one entry per phase that ran, written by the probe loader. Loading level 0
// leaves no Unload entry because no level came before it. In the second load the unload of level 0
// sits between Prepare and Load of level 1, so the old level is gone before the new one is loaded
// but still there while it is prepared.
TEST_F(LevelLoaderTest, PhasesRunInOrderAndUnloadSeesThePreviousLevel) {
    BootThreeLevels();
    loader->LoadFirstLevel();
    loader->LoadNextLevel();
    const std::vector<std::string> expected = {"Prepare 0 a", "Load 0 a",         "Cleanup 0 a",
                                               "Prepare 1 b", "Unload 0 for 1 b", "Load 1 b",
                                               "Cleanup 1 b"};
    EXPECT_EQ(loader->journal, expected);
    // The database entry follows the current index: 1 gives "b".
    EXPECT_EQ(loader->CurrentLevelInDatabase(), "b");
}

TEST_F(LevelLoaderTest, ALoaderWithoutUnloadSkipsThePhaseWithItsLine) {
    // Turns the unload phase off for both loads below.
    loader->needUnload = false;
    BootThreeLevels();
    loader->LoadFirstLevel();
    loader->LoadNextLevel();
    const std::string line =
        kPrefix + ": Skipping unload because the loader specified it doesn't need an unload call.";
    const auto infos = Infos();
    // Two loads give two lines. The first load counts as well, although its previous index is -1,
    // so the loader's own setting decides before the missing previous level does.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), line), 2);
    for (const auto& entry : loader->journal) {
        // Searching backwards from position 0 can match only at the start of the entry, so a
        // result other than 0 means the entry does not begin with "Unload".
        EXPECT_NE(entry.rfind("Unload", 0), 0u) << entry;
    }
}

// The index still names a previous level, 0, but its runtime value is no longer valid. That is
// logged as an error, not raised, and only the unload is left out: the second load still completes
// and moves the index to 1.
TEST_F(LevelLoaderTest, AnInvalidPreviousLevelIsReportedAndTheLoadGoesOn) {
    BootThreeLevels();
    loader->LoadFirstLevel();
    loader->runtimeLevel = -1;  // the level went away behind the loader's back
    loader->LoadNextLevel();
    EXPECT_TRUE(Logged(Level::Error, kPrefix +
                                         ": Skipping unload because previousLevelIndex is 0, but "
                                         "previousLevelRuntime is invalid!"));
    EXPECT_EQ(loader->CurrentLevelIndex(), 1);
    EXPECT_EQ(events.completed.size(), 2u);
}

// ---------------------------------------------------------------------------
// The virtual level index at start.

struct FirstStartCase {
    const char* label;
    // Persistent recovers the stored virtual index at start; Volatile leaves the index at -1
    // whatever the store holds.
    VirtualLevelIndexPersistence persistence;
    // Empty means the store is left untouched, which is not the same as 0: a stored 0 is recovered
    // as 0, an absent value leaves -1.
    std::optional<int> stored;
    int virtualAfterInit;
    std::string infoLine;
};

// Cases print as their name in test names and messages.
void PrintTo(const FirstStartCase& c, std::ostream* os) {
    *os << c.label;
}

// Runs once per table row, each time with a new fixture.
class FirstStart : public LevelLoaderTest, public ::testing::WithParamInterface<FirstStartCase> {};

// Boots through its own registry instead of Boot(), and therefore attaches the started listener
// itself. The row's values must be in place before Bootstrap, since the virtual index is already
// settled when it returns.
TEST_P(FirstStart, SetsTheVirtualIndexAndReportsHow) {
    const FirstStartCase& c = GetParam();
    if (c.stored) {
        Progress::LastSuccessfulVirtualLevelIndex().SetValue(*c.stored);
    }
    loader->virtualLevelIndexPersistence = c.persistence;
    database->levels = {"a", "b", "c"};
    Common::ModuleManagement::ModuleRegistry registry;
    registry.modules = {config.get(), locator.get(), database.get(), loader.get()};
    registry.Bootstrap();

    EXPECT_EQ(loader->VirtualCurrentLevelIndex(), c.virtualAfterInit);
    // Recovery reports last during start, so its line is at the back of the list.
    EXPECT_EQ(Infos().back(), c.infoLine);

    // The first load counts on from there.
    Bus<LM::Events::LevelLoadStartedEvent>::AddListener(
        Common::EventBus::MakeListener<&EventRecorder::OnStarted>(&events));
    loader->LoadFirstLevel();
    // The listener points at this fixture's recorder, so it is taken off the bus before the
    // fixture goes away.
    Bus<LM::Events::LevelLoadStartedEvent>::RemoveListener(
        Common::EventBus::MakeListener<&EventRecorder::OnStarted>(&events));
    ASSERT_EQ(events.started.size(), 1u);
    EXPECT_EQ(events.started[0].virtualBefore, c.virtualAfterInit);
    // A stored 7 makes the first load go from 7 to 8; without recovery it goes from -1 to 0.
    EXPECT_EQ(events.started[0].virtualAfter, c.virtualAfterInit + 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FirstStart, ::testing::Values(
    FirstStartCase{"PersistentFreshStore", VirtualLevelIndexPersistence::Persistent, std::nullopt, -1,
        kPrefix + ": Skipping virtual level index recovery because VirtualLevelIndexPersistence is Persistent, but LastSuccessfulVirtualLevelIndex does not have a value."},
    FirstStartCase{"PersistentStored7", VirtualLevelIndexPersistence::Persistent, 7, 7,
        kPrefix + ": Recovering virtual level index because VirtualLevelIndexPersistence is Persistent and found LastSuccessfulVirtualLevelIndex of 7."},
    FirstStartCase{"PersistentStored0", VirtualLevelIndexPersistence::Persistent, 0, 0,
        kPrefix + ": Recovering virtual level index because VirtualLevelIndexPersistence is Persistent and found LastSuccessfulVirtualLevelIndex of 0."},
    FirstStartCase{"VolatileIgnoresStored", VirtualLevelIndexPersistence::Volatile, 7, -1,
        kPrefix + ": Skipping virtual level index recovery because VirtualLevelIndexPersistence is Volatile."},
    FirstStartCase{"VolatileFreshStore", VirtualLevelIndexPersistence::Volatile, std::nullopt, -1,
        kPrefix + ": Skipping virtual level index recovery because VirtualLevelIndexPersistence is Volatile."}),
    [](const auto& param) { return std::string(param.param.label); });
// clang-format on

// ---------------------------------------------------------------------------
// SmartLoad decisions.

enum class Report { None, Success, Failure };

// Describes the state before SmartLoad and the decision expected from it. In a raising row only
// the message and the unchanged load count are checked, so loadedAfter and reload have no effect
// there.
struct SmartLoadCase {
    const char* label;
    bool firstLevelLoaded;
    Report report;
    std::string line;  // the info line, or the raised message
    bool raises;
    int loadedAfter;  // -1: nothing new was loaded
    bool reload;
};

// Cases print as their name in test names and messages.
void PrintTo(const SmartLoadCase& c, std::ostream* os) {
    *os << c.label;
}

class SmartLoadDecision : public LevelLoaderTest,
                          public ::testing::WithParamInterface<SmartLoadCase> {};

// SmartLoad chooses from two facts: whether the first level of the session has loaded, and what
// was reported to the progression manager for the current level. No load yet leads to
// LoadFirstLevel, success to LoadNextLevel, failure to ReloadCurrentLevel. A loaded level without
// a report leaves nothing to decide on, so it raises.
TEST_P(SmartLoadDecision, ChoosesFromTheProgressionFlags) {
    const SmartLoadCase& c = GetParam();
    BootThreeLevels();
    if (c.firstLevelLoaded) {
        loader->LoadFirstLevel();
    }
    if (c.report != Report::None) {
        progression->HandleLevelComplete(c.report == Report::Success);
    }
    // The setup may already have completed one load, so later checks count from here.
    const std::size_t loadsBefore = events.completed.size();
    // Clearing the log drops the lines of the setup, so the first info line below is the decision
    // itself.
    log.Sink().Clear();

    if (c.raises) {
        // The message is compared as well as the type, which EXPECT_THROW would not do.
        try {
            loader->SmartLoad();
            FAIL() << "nothing raised";
        } catch (const Common::Core::OstrelCommonException& e) {
            EXPECT_EQ(std::string(e.what()), c.line);
        }
        // The exception comes before any load, so the count has not moved.
        EXPECT_EQ(events.completed.size(), loadsBefore);
        return;
    }
    loader->SmartLoad();
    EXPECT_EQ(Infos().front(), c.line);
    ASSERT_EQ(events.completed.size(), loadsBefore + 1);
    // After a success the index goes from 0 to 1 as a new load; after a failure it stays 0 and the
    // load is flagged as a reload.
    EXPECT_EQ(events.completed.back().after, c.loadedAfter);
    EXPECT_EQ(events.completed.back().reload, c.reload);
    EXPECT_TRUE(loader->HasFirstLevelOfTheSessionLoaded());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SmartLoadDecision, ::testing::Values(
    SmartLoadCase{"BeforeAnyLoad", false, Report::None,
        kPrefix + ".SmartLoad: Calling LoadFirstLevel.\nBecause the first level of the session is not loaded yet.", false, 0, false},
    SmartLoadCase{"NothingReported", true, Report::None,
        kPrefix + ".SmartLoad: The first level of the session is already loaded, and the current level is not completed yet. Cannot decide what to do.\nWhen a level is presently loaded, you need to call HandleLevelComplete on the active ProgressionManager to declare the current level as completed before trying to load a new level.", true, -1, false},
    SmartLoadCase{"AfterSuccess", true, Report::Success,
        kPrefix + ".SmartLoad: Calling LoadNextLevel.\nBecause the first level of the session is already loaded before, and the current level was completed with a success.", false, 1, false},
    SmartLoadCase{"AfterFailure", true, Report::Failure,
        kPrefix + ".SmartLoad: Calling ReloadCurrentLevel.\nBecause the first level of the session is already loaded before, and the current level was completed with a fail.", false, 0, true}),
    [](const auto& param) { return std::string(param.param.label); });
// clang-format on

// ---------------------------------------------------------------------------
// Choosing the level.

struct FirstLevelCase {
    // Index of the last level completed with success; empty leaves the store without a value.
    std::optional<int> storedLastSuccessful;
    int loaded;
};

// Cases print as their name in test names and messages.
void PrintTo(const FirstLevelCase& c, std::ostream* os) {
    *os << "Stored"
        << (c.storedLastSuccessful ? std::to_string(*c.storedLastSuccessful) : "Nothing");
}

class FirstLevelChoice : public LevelLoaderTest,
                         public ::testing::WithParamInterface<FirstLevelCase> {};

// The first level of a session is the one after the last successful level, wrapped at the level
// count: stored 0 gives 1, stored 1 gives 2, and stored 2 gives 3 % 3 = 0. With nothing stored it
// is level 0.
TEST_P(FirstLevelChoice, FollowsTheLastSuccessfulLevel) {
    if (GetParam().storedLastSuccessful) {
        Progress::LastSuccessfulLevelIndex().SetValue(*GetParam().storedLastSuccessful);
    }
    BootThreeLevels();
    loader->LoadFirstLevel();
    EXPECT_EQ(loader->CurrentLevelIndex(), GetParam().loaded);
    // The current index is still -1 here, so the chosen level never equals it and the load is not
    // a reload.
    EXPECT_FALSE(events.started.front().reload);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLevelChoice,
                         ::testing::Values(FirstLevelCase{std::nullopt, 0}, FirstLevelCase{0, 1},
                                           FirstLevelCase{1, 2}, FirstLevelCase{2, 0}));

TEST_F(LevelLoaderTest, ASecondFirstLevelRequestWarnsAndLoadsAgain) {
    BootThreeLevels();
    loader->LoadFirstLevel();
    loader->LoadNextLevel();
    loader->LoadFirstLevel();
    EXPECT_TRUE(Logged(Level::Warning, kPrefix + ": LoadFirstLevel is called, but first level has "
                                                 "already loaded. Continuing anyway."));
    // The first-level rule chooses level 0 again (nothing stored), not the current one.
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
    // The warning does not stop the request: first, next and first again make three loads.
    EXPECT_EQ(events.completed.size(), 3u);
}

// With no level loaded the current index is -1, which is corrected to 0 with a warning. The load
// keeps its reload flag, so the virtual index does not advance and stays at -1. The flag for the
// first level of the session stays unset too, because LoadFirstLevel was not called.
TEST_F(LevelLoaderTest, ReloadBeforeAnyLoadLoadsLevelZeroAsAReload) {
    BootThreeLevels();
    loader->ReloadCurrentLevel();
    EXPECT_TRUE(Logged(Level::Warning, kPrefix + ": Level index negative. Given: -1. Assuming 0."));
    ASSERT_EQ(events.completed.size(), 1u);
    EXPECT_TRUE(events.completed[0].SameLoad({-1, 0, true, -1, -1}));
    EXPECT_EQ(loader->VirtualCurrentLevelIndex(), -1);
    EXPECT_FALSE(loader->HasFirstLevelOfTheSessionLoaded());
}

TEST_F(LevelLoaderTest, ATooHighIndexWrapsWithAWarning) {
    BootThreeLevels();
    // 7 % 3 = 1, so level 1 is loaded. The virtual index moves from -1 to 0.
    loader->LoadLevelWithIndex(7);
    EXPECT_TRUE(Logged(Level::Warning, kPrefix + ": Level index too high. Given: 7 LevelCount: 3. "
                                                 "Applying modulo operator."));
    EXPECT_EQ(loader->CurrentLevelIndex(), 1);
    EXPECT_FALSE(events.completed.back().reload);
    // Level 1 is current now: the same request counts as a reload.
    loader->LoadLevelWithIndex(7);
    EXPECT_TRUE(events.completed.back().reload);
    // Still 0 after two loads: the second one counted as a reload, and reloads do not advance the
    // virtual index. The comparison that decides this uses the wrapped index 1, not the given 7.
    EXPECT_EQ(loader->VirtualCurrentLevelIndex(), 0);
}

// Without a flag the loader compares the requested index with the current one to decide whether
// this is a reload. The first request goes from -1 to 2 and counts as new, which brings the
// virtual index to 0; the second finds 2 already current and leaves it there.
TEST_F(LevelLoaderTest, TheCurrentIndexWithoutIsReloadCountsAsAReload) {
    BootThreeLevels();
    loader->LoadLevelWithIndex(2);
    loader->LoadLevelWithIndex(2);
    EXPECT_TRUE(events.completed.back().SameLoad({2, 2, true, 0, 0}));
    // An explicit flag wins.
    loader->LoadLevelWithIndex(2, false);
    // The same level is loaded again, but as a new load, so the virtual index goes from 0 to 1.
    EXPECT_TRUE(events.completed.back().SameLoad({2, 2, false, 0, 1}));
}

// The current index is -1 until a load completes, and the lookup with it throws instead of
// returning a default entry.
TEST_F(LevelLoaderTest, CurrentLevelInDatabaseBeforeTheFirstLoadIsOutOfRange) {
    BootThreeLevels();
    EXPECT_THROW((void)loader->CurrentLevelInDatabase(), std::out_of_range);
}

// ---------------------------------------------------------------------------
// Random order.

TEST_F(LevelLoaderTest, RandomModeNeedsRandomizedAndACompletedDatabase) {
    BootThreeLevels();
    EXPECT_FALSE(loader->IsInRandomLevelMode());
    // A stored false counts the same as no value at all.
    Progress::DidCompleteAtLeastOnce().SetValue(false);
    EXPECT_FALSE(loader->IsInRandomLevelMode());
    Progress::DidCompleteAtLeastOnce().SetValue(true);
    EXPECT_TRUE(loader->IsInRandomLevelMode());
    // Both conditions are read at the time of the call, so changing the setting takes effect
    // without another boot.
    loader->levelLoadMethodAfterCompletion = LevelLoadMethodAfterCompletion::Linear;
    EXPECT_FALSE(loader->IsInRandomLevelMode());
}

// Each of the 400 draws starts from level 1, which leaves levels 0 and 2 as candidates. About 200
// hits each are expected with a standard deviation of 10, so the lower bound of 140 lies six
// deviations away and an even choice practically never fails it.
TEST_F(LevelLoaderTest, RandomNextLevelIsNeverTheCurrentOneAndCoversTheOthers) {
    Progress::DidCompleteAtLeastOnce().SetValue(true);
    BootThreeLevels();
    loader->LoadLevelWithIndex(1);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        loader->LoadNextLevel();
        ++counts[loader->CurrentLevelIndex()];
        // Goes back to level 1 by index, not by chance, so the next draw again has the same two
        // candidates.
        loader->LoadLevelWithIndex(1);
    }
    EXPECT_EQ(counts[1], 0);
    // Each of the other two about half of the time.
    EXPECT_GT(counts[0], 140);
    EXPECT_GT(counts[2], 140);
}

// Leaving out the current level would leave no candidate in a database of one, so the loader has
// to fall back to that level.
TEST_F(LevelLoaderTest, RandomModeWithASingleLevelChoosesThatLevel) {
    Progress::DidCompleteAtLeastOnce().SetValue(true);
    BootWith({"only"});
    loader->LoadFirstLevel();
    loader->LoadNextLevel();
    loader->LoadNextLevel();
    ASSERT_EQ(events.completed.size(), 3u);
    // Going from 0 to 0 through LoadNextLevel is not a reload, so the virtual index still
    // advances: 0 after the first load, then 1, then 2.
    EXPECT_TRUE(events.completed[1].SameLoad({0, 0, false, 0, 1}));
    EXPECT_EQ(loader->VirtualCurrentLevelIndex(), 2);
    EXPECT_TRUE(ErrorLines().empty());
}

// ---------------------------------------------------------------------------
// Requests during a load.

TEST_F(LevelLoaderTest, RequestsWhileLoadingAreRefused) {
    // Makes the load wait for frames, so LoadFirstLevel returns while it is still running.
    loader->loadFrames = 3;
    BootThreeLevels();
    loader->LoadFirstLevel();
    EXPECT_TRUE(loader->IsLoading());
    ASSERT_EQ(events.started.size(), 1u);
    EXPECT_TRUE(events.completed.empty());

    loader->LoadNextLevel();
    loader->ReloadCurrentLevel();
    loader->LoadLevelWithIndex(2);
    loader->LoadFirstLevel();
    const auto errors = ErrorLines();
    // One error for each of the four requests, whichever method made it.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), AlreadyLoading()), 4);

    // More frames than the load waits for, so it is finished afterwards.
    Frames(5);
    EXPECT_FALSE(loader->IsLoading());
    // Still one started event: the refused requests were not queued to run once the load ended.
    EXPECT_EQ(events.started.size(), 1u);
    EXPECT_EQ(events.completed.size(), 1u);
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
}

// A request from a completed-event listener comes while IsLoading is still set.
struct ChainRequester {
    // Not owned, and used without a null check, so it must be set before the listener is
    // registered.
    LM::Loaders::ILevelLoader* loader = nullptr;
    void OnCompleted(Engine::Object*, const LM::Events::LevelLoadCompletedEvent&) {
        loader->LoadNextLevel();
    }
};

// The listener runs inside LoadFirstLevel, before the loading flag is cleared, so its
// LoadNextLevel is refused. A follow-up load has to be requested after the completed event has
// been handled.
TEST_F(LevelLoaderTest, ARequestFromTheCompletedListenerIsRefused) {
    BootThreeLevels();
    ChainRequester requester{loader.get()};
    const auto listener = Common::EventBus::MakeListener<&ChainRequester::OnCompleted>(&requester);
    Bus<LM::Events::LevelLoadCompletedEvent>::AddListener(listener);
    loader->LoadFirstLevel();
    // The listener holds the address of the local requester and must leave the bus before that
    // goes out of scope.
    Bus<LM::Events::LevelLoadCompletedEvent>::RemoveListener(listener);
    EXPECT_TRUE(Logged(Level::Error, AlreadyLoading()));
    EXPECT_EQ(events.completed.size(), 1u);
    // The refused request does not disturb the load it came from, which still clears its flag.
    EXPECT_FALSE(loader->IsLoading());
}

// ---------------------------------------------------------------------------
// Loads that cannot start or end half-way.

TEST_F(LevelLoaderTest, AnEmptyDatabaseLoadsNothing) {
    BootWith({});
    const std::string line =
        kPrefix +
        ": Cannot load a level because the level database ProbeDatabase is empty. "
        "Ignoring load request.";
    loader->LoadFirstLevel();
    loader->LoadNextLevel();
    loader->ReloadCurrentLevel();
    // The refusal has to come before the index is wrapped, since a modulo by a level count of 0 is
    // undefined.
    loader->LoadLevelWithIndex(3);
    // Exactly one line per request and no other error.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>(4, line));
    EXPECT_TRUE(events.started.empty());
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->CurrentLevelIndex(), -1);
    EXPECT_EQ(loader->VirtualCurrentLevelIndex(), -1);
    // What LoadFirstLevel did before the request stays.
    EXPECT_TRUE(loader->HasFirstLevelOfTheSessionLoaded());
}

// The indices change only once the load phase has succeeded. A failure there is logged instead of
// reaching the caller, leaves level 0 current and clears the loading flag so that the next request
// is accepted. Started listeners cannot count on a completed event to follow.
TEST_F(LevelLoaderTest, ALoadPhaseThatRaisesEndsTheLoadCleanly) {
    BootThreeLevels();
    loader->LoadFirstLevel();
    loader->raiseInLoad = true;
    loader->LoadNextLevel();

    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
    EXPECT_EQ(loader->VirtualCurrentLevelIndex(), 0);
    EXPECT_EQ(events.started.size(), 2u);  // the started event went out
    EXPECT_EQ(events.completed.size(), 1u);
    EXPECT_TRUE(Logged(Level::Error, "ProbeLoader: the load phase failed"));

    loader->raiseInLoad = false;
    loader->LoadNextLevel();
    EXPECT_EQ(loader->CurrentLevelIndex(), 1);
    // The retry starts from 0 for both indices, as if the failed attempt had not been made.
    EXPECT_TRUE(events.completed.back().SameLoad({0, 1, false, 0, 1}));
}

// Here the exception comes up in a later frame, long after LoadFirstLevel has returned, and must
// still clear the loading flag. As this was the first load, the current index stays at -1.
TEST_F(LevelLoaderTest, ALoadPhaseThatRaisesAfterWaitingEndsTheLoadCleanly) {
    BootThreeLevels();
    loader->loadFrames = 2;
    loader->raiseInLoad = true;
    loader->LoadFirstLevel();
    EXPECT_TRUE(loader->IsLoading());
    Frames(4);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->CurrentLevelIndex(), -1);
    EXPECT_TRUE(events.completed.empty());

    loader->raiseInLoad = false;
    loader->LoadFirstLevel();
    Frames(4);
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
    EXPECT_EQ(events.completed.size(), 1u);
}

// The load runs as a routine on the surrogate's object. When that object is destroyed the routine
// can no longer finish, so the loading flag has to be cleared by its end; otherwise each later
// request would be refused.
TEST_F(LevelLoaderTest, DestroyingTheRoutineHostEndsTheLoadCleanly) {
    BootThreeLevels();
    loader->loadFrames = 5;
    loader->LoadFirstLevel();
    ASSERT_TRUE(loader->IsLoading());
    // Destroys the object at once, so the flag can be checked without advancing a frame.
    Engine::DestroyImmediate(&Common::Utility::GlobalComponentSurrogate::Instance()->Owner());
    EXPECT_FALSE(loader->IsLoading());
    // More frames than the load would have waited for: a routine that was still alive would have
    // completed by now and shown up in the events.
    Frames(6);
    EXPECT_TRUE(events.completed.empty());
    EXPECT_EQ(loader->CurrentLevelIndex(), -1);

    // A new host comes with the next request.
    loader->loadFrames = 0;
    loader->LoadFirstLevel();
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
}

}  // namespace
