#pragma once
// A fresh runtime and an empty assets folder per test, with a helper to write
// authored files into it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/resources.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

class AssetFolderTest : public EngineTest {
protected:
    AssetFolderTest() {
        root = UniqueTempPath("claw_data");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets");
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(root / "assets");
    }
    ~AssetFolderTest() override {
        Engine::Resources::SetRoot(previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Writes a file under the assets folder.
    void Write(const std::string& path, const std::string& text) {
        const auto file = root / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
};
