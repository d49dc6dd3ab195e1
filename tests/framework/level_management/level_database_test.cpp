/*
 * Checks how a level database answers by index and what it does when it is booted. Each test fills
 * a database, boots it behind a service locator, and then looks at the locator, the database and
 * the log. Booting makes the database the active one even when it is empty; that case is reported
 * as an error, not refused.
 */
#include "framework/level_management/databases/level_database.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/level_management/databases/scene_level_database.hpp"
#include "framework/level_management/databases/template_level_database.hpp"
#include "framework/module_management/module_registry.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace LM = Quorvale::Ostrel::Common::LevelManagement;
using Level = Engine::Log::Level;

// The locator is a member and the databases are locals of the tests, so the locator outlives each
// database it was booted with.
class LevelDatabaseTest : public EngineTest {
protected:
    template <class TDatabase>
    void Boot(TDatabase& database) {
        Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry registry;
        // The locator comes first so that it is up when the database registers with it. The
        // registry takes addresses only; the modules belong to the test.
        registry.modules = {&locator, &database};
        registry.Bootstrap();
    }

    LM::LevelServiceLocator locator;
};

TEST_F(LevelDatabaseTest, ThreeEntriesByIndex) {
    LM::Databases::SceneLevelDatabase database;
    database.levels = {"scenes/a.json", "scenes/b.json", "scenes/c.json"};
    Boot(database);
    EXPECT_EQ(database.LevelCount(), 3);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(database.GetLevelWithIndex(2), "scenes/c.json");
    // With three levels the valid indexes are 0 to 2, so 3 is the first one past the end. Both it
    // and -1 must throw instead of being wrapped or clamped.
    EXPECT_THROW((void)database.GetLevelWithIndex(3), std::out_of_range);
    EXPECT_THROW((void)database.GetLevelWithIndex(-1), std::out_of_range);
    EXPECT_EQ(&LM::Databases::SceneLevelDatabase::Instance(), &database);
    EXPECT_EQ(locator.ActiveDatabase(), &database);
}

TEST_F(LevelDatabaseTest, AnEmptyDatabaseRegistersThenReportsItsCount) {
    LM::Databases::SceneLevelDatabase database;
    Boot(database);
    const std::vector<Engine::Log::Entry> expected = {
        {Level::Info, "LevelServiceLocator: Registering level database (SceneLevelDatabase)"},
        {Level::Error,
         "SceneLevelDatabase (base): Level count is 0. Did you forget to register "
         "your levels on the level database?"}};
    // Compares the full log, so the order counts (registration first, then the error about the
    // count) and an extra line would fail the test.
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(locator.ActiveDatabase(), &database);
}

TEST_F(LevelDatabaseTest, PrefixesNameTheConcreteDatabase) {
    EXPECT_EQ(LM::Databases::TemplateLevelDatabase::FormattedBaseLogPrefix(),
              "TemplateLevelDatabase (base)");
    EXPECT_EQ(LM::Databases::SceneLevelDatabase::FormattedDatabaseTypeName(), "SceneLevelDatabase");
}

TEST_F(LevelDatabaseTest, EntriesAreNotValidated) {
    LM::Databases::TemplateLevelDatabase database;
    // Null entries count like others: the count is 2, index 1 returns a null level, and booting
    // logs no error. A caller must be ready for a null level.
    database.levels = {nullptr, nullptr};
    Boot(database);
    EXPECT_EQ(database.LevelCount(), 2);
    EXPECT_FALSE(database.GetLevelWithIndex(1));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
