/*
 * Lets level tests run one loader and database pair against real modules and look back at the
 * events they caused. The constructor only makes the modules; a test has to call Boot() before
 * they work together and before events are recorded. From then on an event travels from the loader
 * over the bus to the recorder, which copies its fields at once, so that a test can compare them
 * after the loader has moved on. The log helpers read the lines of one level, and the destructor
 * takes the recorder off the bus while it still exists.
 */
#pragma once
// A fresh runtime, an empty in-memory preferences store and the level
// modules of one loader kind per test: event bus settings (emits not logged),
// LevelServiceLocator, the database, the loader and the ProgressionManager,
// booted in that order by Boot(). Records every level event with what the
// loader showed while it was emitted.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/log.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/level_management/events/level_load_started_event.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/level_management/progression_manager.hpp"
#include "framework/module_management/module_registry.hpp"
#include "support/engine_fixture.hpp"

namespace LevelTesting {

namespace Common = Quorvale::Ostrel::Common;
namespace LM = Quorvale::Ostrel::Common::LevelManagement;
template <class TEvent>
using Bus = Common::EventBus::EventBus<TEvent>;

// The fields of one started or completed event, in declaration order, and
// what the emitting loader showed at that moment.
struct LoadRecord {
    int before = 0;
    int after = 0;
    bool reload = false;
    int virtualBefore = 0;
    int virtualAfter = 0;
    // Stays empty in the records of started events.
    std::string name;  // completed events only
    int loaderCurrentIndex = 0;
    int loaderVirtualIndex = 0;
    bool loaderIsLoading = false;

    // Tells whether a started and a completed record belong to the same load. The name and the
    // loader's own values are left out, since they may rightly differ between the start and the
    // end of one load.
    bool SameLoad(const LoadRecord& other) const {
        return before == other.before && after == other.after && reload == other.reload &&
               virtualBefore == other.virtualBefore && virtualAfter == other.virtualAfter;
    }
};

// Keeps events in the order they arrive. Each completed load adds one entry to completed and one
// to labels, so the same index in both means the same load.
class EventRecorder {
public:
    void OnStarted(Engine::Object* sender, const LM::Events::LevelLoadStartedEvent& e) {
        started.push_back(Record(sender, e));
    }
    void OnCompleted(Engine::Object* sender, const LM::Events::LevelLoadCompletedEvent& e) {
        LoadRecord record = Record(sender, e);
        record.name = e.CurrentLevelNameAfterLoad();
        // The game's level label shows the virtual index plus one.
        labels.push_back("LEVEL " + std::to_string(e.VirtualLevelIndexAfterLoad() + 1));
        completed.push_back(record);
    }
    void OnLevelCompleted(Engine::Object* /*sender*/, const LM::Events::LevelCompletedEvent& e) {
        results.push_back(e);
    }

    std::vector<LoadRecord> started;
    std::vector<LoadRecord> completed;
    std::vector<std::string> labels;
    std::vector<LM::Events::LevelCompletedEvent> results;

private:
    // Serves both load events, which offer the same five accessors; the name is added by
    // OnCompleted alone.
    template <class E>
    static LoadRecord Record(Engine::Object* sender, const E& e) {
        LoadRecord r;
        r.before = e.CurrentLevelIndexBeforeLoad();
        r.after = e.CurrentLevelIndexAfterLoad();
        r.reload = e.IsReload();
        r.virtualBefore = e.VirtualLevelIndexBeforeLoad();
        r.virtualAfter = e.VirtualLevelIndexAfterLoad();
        // A sender that is null or not a level loader leaves the loader fields at 0 and false.
        if (auto* loader = dynamic_cast<LM::Loaders::ILevelLoader*>(sender)) {
            r.loaderCurrentIndex = loader->CurrentLevelIndex();
            r.loaderVirtualIndex = loader->VirtualCurrentLevelIndex();
            r.loaderIsLoading = loader->IsLoading();
        }
        return r;
    }
};

template <class TLoader, class TDatabase>
class LevelFixture : public EngineTest {
protected:
    LevelFixture() {
        // Set before the modules are made, so that none of them can reach another preferences
        // store first.
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
        config = std::make_unique<Common::EventBus::EventBusConfigModule>();
        // Lines about emits would otherwise mix with those a test reads through Infos() and its
        // siblings.
        config->logEmit = false;
        locator = std::make_unique<LM::LevelServiceLocator>();
        database = std::make_unique<TDatabase>();
        loader = std::make_unique<TLoader>();
        progression = std::make_unique<LM::ProgressionManager>();
    }

    // This body runs before the members are destroyed, so the recorder is still alive while its
    // listeners are removed. A test that did not call Boot() has none to remove.
    ~LevelFixture() override {
        // The fixture's own recorders; the modules remove theirs as they go.
        if (listening) {
            Bus<LM::Events::LevelLoadStartedEvent>::RemoveListener(Started());
            Bus<LM::Events::LevelLoadCompletedEvent>::RemoveListener(Completed());
            Bus<LM::Events::LevelCompletedEvent>::RemoveListener(Results());
        }
        Engine::Preferences::SetStorageFactory(nullptr);
    }

    void TearDown() override {
        // The base class tears down first, while the store in memory is still in place.
        EngineTest::TearDown();
        Engine::Preferences::SetStorageFactory(nullptr);
    }

    // Boots the level modules in registry order and starts recording events.
    void Boot() {
        // The registry is gone when Boot() returns. It holds plain pointers, and the modules
        // belong to the fixture, so they live on.
        Common::ModuleManagement::ModuleRegistry registry;
        registry.modules = {config.get(), locator.get(), database.get(), loader.get(),
                            progression.get()};
        registry.Bootstrap();
        // Added after Bootstrap(), so whatever is emitted during it is not recorded.
        Bus<LM::Events::LevelLoadStartedEvent>::AddListener(Started());
        Bus<LM::Events::LevelLoadCompletedEvent>::AddListener(Completed());
        Bus<LM::Events::LevelCompletedEvent>::AddListener(Results());
        listening = true;
        // Drops what the boot itself logged, so that tests see only the lines of their own
        // actions.
        log.Sink().Clear();
    }

    // Copies the texts of one level in the order they were logged; the fixture's constness keeps
    // it a pure read.
    std::vector<std::string> Lines(Engine::Log::Level level) const {
        std::vector<std::string> out;
        for (const auto& entry : log.Entries()) {
            if (entry.level == level) {
                out.push_back(entry.text);
            }
        }
        return out;
    }
    std::vector<std::string> Infos() const { return Lines(Engine::Log::Level::Info); }
    std::vector<std::string> Warnings() const { return Lines(Engine::Log::Level::Warning); }
    std::vector<std::string> ErrorLines() const { return Lines(Engine::Log::Level::Error); }
    // The whole line must match; a part of it does not count.
    bool Logged(Engine::Log::Level level, const std::string& text) const {
        const auto lines = Lines(level);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // Members are destroyed from the last to the first: the recorder, then progression, loader,
    // database, locator and config. Each module thus goes before those booted ahead of it.
    std::unique_ptr<Common::EventBus::EventBusConfigModule> config;
    std::unique_ptr<LM::LevelServiceLocator> locator;
    std::unique_ptr<TDatabase> database;
    std::unique_ptr<TLoader> loader;
    std::unique_ptr<LM::ProgressionManager> progression;
    EventRecorder events;

private:
    // Each call makes a new listener, so adding and removing must both go through these helpers:
    // removal finds the right one because it names the same method and the same recorder.
    auto Started() { return Common::EventBus::MakeListener<&EventRecorder::OnStarted>(&events); }
    auto Completed() {
        return Common::EventBus::MakeListener<&EventRecorder::OnCompleted>(&events);
    }
    auto Results() {
        return Common::EventBus::MakeListener<&EventRecorder::OnLevelCompleted>(&events);
    }

    bool listening = false;
};

}  // namespace LevelTesting
