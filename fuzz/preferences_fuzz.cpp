// Fuzzes the preferences store's load and save. The input is the text of a
// preferences file. The store must load it (leaving bad entries out, or
// setting a damaged text aside) without a crash; what it then saves must load
// again without a single warning, and saving that gives the same text: the
// store never writes a file it cannot read back. The text is kept in memory,
// so that every run is the store's own work; the file under it has its own
// tests (a full disk, the size limit, SIGKILL at any moment).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/preferences_store.hpp"
#include "engine/runtime/log.hpp"

namespace {

// A stored text that may be missing, set aside like a damaged file.
class TextStorage final : public Engine::PreferencesStorage {
public:
    explicit TextStorage(std::optional<std::string>& text) : _text(text) {}
    ReadResult Read(std::string& text, std::string&) override {
        if (!_text) {
            return ReadResult::Missing;
        }
        text = *_text;
        return ReadResult::Ok;
    }
    bool Write(const std::string& text, std::string&) override {
        _text = text;
        return true;
    }
    bool SetAside(std::string&) override {
        _text.reset();
        return true;
    }
    std::string Describe() const override { return "fuzz"; }
    std::string AsideName() const override { return "fuzz.corrupt"; }

private:
    std::optional<std::string>& _text;
};

std::unique_ptr<Engine::PreferencesStore> Open(std::optional<std::string>& text) {
    return std::make_unique<Engine::PreferencesStore>(std::make_unique<TextStorage>(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<std::string> text(std::string(reinterpret_cast<const char*>(data), size));
    {
        auto store = Open(text);
        store->SetInt("fuzz.saved", 1);
        if (!store->Save()) {
            std::abort();
        }
    }
    const std::string saved = *text;
    Engine::Log::ScopedCapture log;
    {
        auto store = Open(text);
        if (!log.Entries().empty() || store->GetInt("fuzz.saved") != 1) {
            std::abort();
        }
        store->SetInt("fuzz.saved", 2);
        store->SetInt("fuzz.saved", 1);
        if (!store->Save()) {
            std::abort();
        }
    }
    if (*text != saved) {
        std::abort();
    }
    return 0;
}
