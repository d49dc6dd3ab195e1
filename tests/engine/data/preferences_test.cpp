// The runtime's preferences: saved at the end of a frame in which they
// changed, and at quit.

#include "engine/data/preferences.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Runs the engine's preferences over a storage in memory and counts its writes, to show when
// saving happens: at the end of a frame with changes, and at quit. The fixture installs a factory
// whose storages share one record, so the text outlives a runtime and the next runtime reads it
// back. The last test uses no storage and checks how the default path follows the environment.
struct Recorded {
    int writes = 0;
    std::string text;
};

// Keeps the text in memory and counts the writes.
class MemoryStorage final : public Engine::PreferencesStorage {
public:
    explicit MemoryStorage(std::shared_ptr<Recorded> recorded) : _recorded(std::move(recorded)) {}
    ReadResult Read(std::string& text, std::string&) override {
        // No text yet stands for a first start without a file, not for a damaged one.
        if (_recorded->text.empty()) {
            return ReadResult::Missing;
        }
        text = _recorded->text;
        return ReadResult::Ok;
    }
    bool Write(const std::string& text, std::string&) override {
        _recorded->writes++;
        _recorded->text = text;
        return true;
    }
    bool SetAside(std::string&) override { return false; }
    std::string Describe() const override { return "memory"; }
    std::string AsideName() const override { return "memory.corrupt"; }

private:
    std::shared_ptr<Recorded> _recorded;
};

class SetsOnDestroy : public Engine::Component {
protected:
    // Makes a change while the runtime is being torn down, later than a save done at the start of
    // quitting would catch.
    void OnDestroy() override { Engine::Preferences::SetInt("destroyed", 1); }
};

class PreferencesTest : public EngineTest {
protected:
    PreferencesTest() {
        // The lambda holds its own shared pointer, so storages made for later runtimes use the
        // same record.
        Engine::Preferences::SetStorageFactory(
            [r = recorded] { return std::make_unique<MemoryStorage>(r); });
    }
    ~PreferencesTest() override { Engine::Preferences::SetStorageFactory(nullptr); }

    // Initialised before the constructor's body runs, although it is declared below it, so the
    // factory captures a valid pointer.
    std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
};

TEST_F(PreferencesTest, SavesAtTheEndOfAFrameThatChangedThem) {
    Frames(2);
    EXPECT_EQ(recorded->writes, 0);
    Engine::Preferences::SetInt("coins", 5);
    Engine::Preferences::SetString("name", "Ada");
    EXPECT_EQ(recorded->writes, 0);
    Frames(1);
    EXPECT_EQ(recorded->writes, 1) << "one write for all changes of a frame";
    Frames(3);
    EXPECT_EQ(recorded->writes, 1) << "no write without a change";
    Engine::Preferences::DeleteKey("name");
    Frames(1);
    EXPECT_EQ(recorded->writes, 2);
}

TEST_F(PreferencesTest, SavesAtQuitAndKeepsChangesMadeWhileObjectsGo) {
    Engine::SceneObject& o = Engine::SceneManager::ActiveScene().CreateObject("keeper");
    o.AddComponent<SetsOnDestroy>();
    Engine::Preferences::SetInt("coins", 9);
    // No frame has run since the change, so quitting itself must write both values, and must do so
    // after the objects are destroyed.
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>(Options());
    EXPECT_EQ(Engine::Preferences::GetInt("coins"), 9);
    EXPECT_EQ(Engine::Preferences::GetInt("destroyed"), 1);
}

TEST(PreferencesPathTest, DefaultsToTheApplicationsFolderInTheUsersData) {
    Engine::RuntimeOptions options;
    options.applicationName = "tapjump";
    Engine::Runtime runtime(options);
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Engine::Preferences::DefaultFilePath(), "/data/home/tapjump/prefs.json");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(Engine::Preferences::DefaultFilePath(),
                  std::filesystem::path(home) / ".local/share/tapjump/prefs.json");
    }
    // Unset and empty are different states, so a variable that was absent is removed again rather
    // than set to "".
    if (saved != nullptr) {
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
