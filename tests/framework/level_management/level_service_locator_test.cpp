/*
 * Checks how the locator keeps one loader, one database and one progression manager. The first
 * object registered in a slot is kept and logged, the same object again only gives a warning, and
 * a different one raises an exception while the first stays active. The tests call the locator
 * directly, without a module registry, and compare its getters and the log after each step.
 * Progression managers differ in one respect: a destroyed one reads as absent and frees its slot.
 */
#include "framework/level_management/level_service_locator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/level_management/databases/scene_level_database.hpp"
#include "framework/level_management/databases/template_level_database.hpp"
#include "framework/level_management/loaders/scene_level_loader.hpp"
#include "framework/level_management/loaders/template_level_loader.hpp"
#include "framework/level_management/progression_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace LM = Quorvale::Ostrel::Common::LevelManagement;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Level = Engine::Log::Level;

// Each test gets its own empty locator.
class LevelServiceLocatorTest : public EngineTest {
protected:
    LM::LevelServiceLocator locator;

    // Returns the message of the raised exception for comparison. If nothing is raised the
    // placeholder text makes that comparison fail with a readable result; other exception types
    // pass through to the test framework.
    std::string Raised(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const OstrelCommonException& e) {
            return e.what();
        }
        return "(nothing raised)";
    }
};

// An empty slot reads as null, and creating the locator logs nothing.
TEST_F(LevelServiceLocatorTest, StartsEmpty) {
    EXPECT_EQ(locator.ActiveLoader(), nullptr);
    EXPECT_EQ(locator.ActiveDatabase(), nullptr);
    EXPECT_EQ(locator.ActiveProgressionManager(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LevelServiceLocatorTest, ASecondLoaderIsRefusedAndTheFirstStays) {
    LM::Loaders::TemplateLevelLoader templateLoader;
    LM::Loaders::SceneLevelLoader sceneLoader;
    locator.RegisterActiveLoader(&templateLoader);
    EXPECT_EQ(Raised([&] { locator.RegisterActiveLoader(&sceneLoader); }),
              "LevelServiceLocator: Multiple level loaders detected! Check the module registry and "
              "make sure there is only one level loader registered.");
    EXPECT_EQ(locator.ActiveLoader(), &templateLoader);
    // Only the first registration is in the log: the refusal is raised, not logged.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(
        log.Entries()[0],
        (Engine::Log::Entry{
            Level::Info, "LevelServiceLocator: Registering level loader (TemplateLevelLoader)"}));
}

TEST_F(LevelServiceLocatorTest, TheSameDatabaseTwiceWarnsOnce) {
    LM::Databases::SceneLevelDatabase database;
    locator.RegisterActiveDatabase(&database);
    locator.RegisterActiveDatabase(&database);
    const std::vector<Engine::Log::Entry> expected = {
        {Level::Info, "LevelServiceLocator: Registering level database (SceneLevelDatabase)"},
        {Level::Warning,
         "LevelServiceLocator: The same level database is trying to register "
         "itself again. Ignoring."}};
    // The whole log is compared, so the repeated call must add the warning and no second
    // registration line.
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(locator.ActiveDatabase(), &database);

    LM::Databases::TemplateLevelDatabase other;
    // The earlier repeat changes nothing for a different database, which is still refused.
    EXPECT_EQ(Raised([&] { locator.RegisterActiveDatabase(&other); }),
              "LevelServiceLocator: Multiple level databases detected! Check the module registry "
              "and make sure there is only one level database registered.");
}

TEST_F(LevelServiceLocatorTest, ProgressionManagersCompareAsEngineObjects) {
    // Held by pointer so that it can be destroyed in the middle of the test, while second lives to
    // the end.
    auto first = std::make_unique<LM::ProgressionManager>();
    LM::ProgressionManager second;
    locator.RegisterActiveProgressionManager(first.get());
    EXPECT_EQ(Raised([&] { locator.RegisterActiveProgressionManager(&second); }),
              "LevelServiceLocator: Multiple progression managers detected! Check the module "
              "registry and make sure there is only one progression manager registered.");
    locator.RegisterActiveProgressionManager(first.get());
    EXPECT_TRUE(log.Sink().Contains(Level::Warning,
                                    "LevelServiceLocator: The same progression manager is trying "
                                    "to register itself again. Ignoring."));

    // A destroyed manager counts as absent: another one may register.
    first.reset();
    // Nothing was unregistered, yet the getter returns null instead of the address of the
    // destroyed manager. The slot therefore accepts second, which was refused while first was
    // alive.
    EXPECT_EQ(locator.ActiveProgressionManager(), nullptr);
    locator.RegisterActiveProgressionManager(&second);
    EXPECT_EQ(locator.ActiveProgressionManager(), &second);
    EXPECT_TRUE(log.Sink().Contains(
        Level::Info, "LevelServiceLocator: Registering progression manager (ProgressionManager)"));
}

// The empty slot is null, so a null argument equals what is already there and takes the path for a
// repeated object: a warning, no registration line and no exception.
TEST_F(LevelServiceLocatorTest, AbsentTwiceIsTheSameObjectAgain) {
    locator.RegisterActiveLoader(nullptr);
    EXPECT_TRUE(log.Sink().Contains(Level::Warning,
                                    "LevelServiceLocator: The same level loader is "
                                    "trying to register itself again. Ignoring."));
    EXPECT_EQ(locator.ActiveLoader(), nullptr);
}

}  // namespace
