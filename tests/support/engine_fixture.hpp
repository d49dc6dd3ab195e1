#pragma once
// A fresh runtime with a fixed 60 Hz step and the log captured, per test.

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : runtime(std::make_unique<Engine::Runtime>(Options())) {}

    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.fixedStep = 1.0f / 60.0f;
        options.seed = 1234;
        return options;
    }

    // Shut down before the derived fixture's members go, since shutdown runs
    // the components' OnDisable and OnDestroy.
    void TearDown() override { runtime.reset(); }

    void Frames(int count) { runtime->RunFrames(count); }
    int Errors() { return log.Sink().Count(Engine::Log::Level::Error); }

    Engine::Log::ScopedCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
};
