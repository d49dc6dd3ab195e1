#pragma once
// A fresh runtime (fixed 60 Hz step, log captured) with the event bus's
// settings module registered, and a pointer driven by the test, for the
// game's components in small scenes built in code.

#include <memory>

#include "engine/core/scene_object.hpp"
#include "engine/runtime/input.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/module_management/module_registry.hpp"
#include "support/engine_fixture.hpp"

class GameTest : public EngineTest {
protected:
    GameTest() {
        busConfig = std::make_unique<Quorvale::Ostrel::Common::EventBus::EventBusConfigModule>();
        busConfig->logEmit = false;
        Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry registry;
        registry.modules.push_back(busConfig.get());
        registry.Bootstrap();
        runtime->SetPointerSource(pointer);
    }

    template <class TEvent>
    void Emit(const TEvent& e = {}) {
        Quorvale::Ostrel::Common::EventBus::EventBus<TEvent>::Emit(nullptr, e);
    }

    // Declared before the runtime goes (EngineTest::TearDown), so listeners
    // removed at shutdown still find the bus's settings.
    std::unique_ptr<Quorvale::Ostrel::Common::EventBus::EventBusConfigModule> busConfig;
    std::shared_ptr<Engine::ManualPointer> pointer = std::make_shared<Engine::ManualPointer>();
};
