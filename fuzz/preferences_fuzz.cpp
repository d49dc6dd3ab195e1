// Fuzzes the preferences store's load and save. The input is the text of a
// preferences file. The store must load it (refusing bad entries, or setting
// a damaged file aside) without a crash; what it then saves must load again
// without a single warning, and saving that gives the same text: the store
// never writes a file it cannot read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/preferences_store.hpp"
#include "engine/runtime/log.hpp"
#include "fuzz/fuzz_folder.hpp"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<Engine::PreferencesStore> Open(const fs::path& file) {
    return std::make_unique<Engine::PreferencesStore>(
        std::make_unique<Engine::FilePreferencesStorage>(file));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    Folder() = FuzzFolder("preferences");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        fs::remove_all(entry.path());
    }
    const fs::path file = Folder() / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = Open(file);
        store->SetInt("fuzz.saved", 1);
        if (!store->Save()) {
            std::abort();
        }
    }
    const std::string saved = ReadText(file);
    Engine::Log::ScopedCapture log;
    {
        auto store = Open(file);
        if (!log.Entries().empty() || store->GetInt("fuzz.saved") != 1) {
            std::abort();
        }
        store->SetInt("fuzz.saved", 2);
        store->SetInt("fuzz.saved", 1);
        if (!store->Save()) {
            std::abort();
        }
    }
    if (ReadText(file) != saved) {
        std::abort();
    }
    return 0;
}
