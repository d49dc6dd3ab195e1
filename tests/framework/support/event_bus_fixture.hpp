#pragma once
// Registers a fresh EventBusConfigModule (all logging off unless a test turns
// it on) for the length of a test, and captures the log.

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/log.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/module_management/module_registry.hpp"

class EventBusTest : public ::testing::Test {
protected:
    EventBusTest() {
        config = std::make_unique<Quorvale::Ostrel::Common::EventBus::EventBusConfigModule>();
        config->logEmit = false;
        Quorvale::Ostrel::Common::ModuleManagement::ModuleRegistry registry;
        registry.modules.push_back(config.get());
        registry.Bootstrap();
    }

    std::unique_ptr<Quorvale::Ostrel::Common::EventBus::EventBusConfigModule> config;
    Engine::Log::ScopedCapture log;
};
