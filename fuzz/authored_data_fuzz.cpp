// Fuzzes the readers of authored data through the engine's entry points. The
// input is a file of the assets folder (a copy of the project's assets, so
// that it may refer to real templates and materials), loaded as a data asset
// or a template (then instantiated) and as a scene, with the types of every
// area linked into this program registered. A refusal (DataError) is the
// expected answer to a bad file; any other exception, a crash, a hang or a
// sanitizer report is a fault.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/data_error.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

namespace fs = std::filesystem;

const char* const kInputPath = "fuzz/input.json";

fs::path& Folder() {
    static fs::path folder;
    return folder;
}
fs::path AssetsFolder() {
    return Folder() / "assets";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    Folder() =
        fs::temp_directory_path() / ("claw_fuzz_authored_data_" + std::to_string(::getpid()));
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::atexit([] { fs::remove_all(Folder()); });
    fs::copy(CLAW_SOURCE_DIR "/assets", AssetsFolder(), fs::copy_options::recursive);
    fs::create_directories(AssetsFolder() / "fuzz");
    Engine::Resources::SetRoot(AssetsFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(AssetsFolder() / kInputPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A fresh runtime per input: nothing loaded before is cached.
    Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f, .seed = 1});
    try {
        Engine::Asset& asset = Engine::Resources::LoadAsset(kInputPath);
        if (auto* authored = dynamic_cast<Engine::ObjectTemplate*>(&asset)) {
            Engine::Instantiate(*authored);
        }
    } catch (const Engine::DataError&) {
    }
    try {
        Engine::SceneManager::LoadScene(kInputPath);
    } catch (const Engine::DataError&) {
    }
    // The loaded components' first calls and one frame of their work.
    runtime.RunFrames(2);
    return 0;
}
