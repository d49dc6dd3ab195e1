/*
 * Points the global resource root at a temporary folder for the length of a test and puts the
 * former root back afterwards.
 */
#pragma once
// A fresh runtime and an empty assets folder per test, and a helper that
// writes authored files into it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/resources.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

class FrameworkAssetTest : public EngineTest {
protected:
    FrameworkAssetTest() {
        root = UniqueTempPath("claw_framework");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The old root must be saved before SetRoot replaces it.
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(root);
    }
    ~FrameworkAssetTest() override {
        Engine::Resources::SetRoot(previousRoot);
        // The error_code overload keeps a failed clean-up from throwing, which in a destructor
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void Write(const std::string& path, const std::string& text) {
        const auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line endings as given, and the temporary stream closes with the
        // statement, so the text is written out before the method returns.
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
};
