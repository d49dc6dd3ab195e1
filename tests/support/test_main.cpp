#include <gtest/gtest.h>

#include "engine/runtime/log.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through memory sinks; keep the console quiet.
    Engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
