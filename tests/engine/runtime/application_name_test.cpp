// The application name of the runtime's options: the folders that follow
// it, the names refused, and the name kept after the runtime ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/runtime/application.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "engine/runtime/runtime.hpp"

namespace {

// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // A copy is kept because the setenv below may invalidate the pointer that getenv
            // returned.
            _saved = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the value or the absence of one: an empty optional means the variable was not set
    // before, which differs from being set to empty text.
    ~ScopedEnv() {
        if (_saved) {
            ::setenv(_name, _saved->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive this object; the callers pass
    // literals.
    const char* _name;
    std::optional<std::string> _saved;
};

Engine::RuntimeOptions Named(std::string name) {
    Engine::RuntimeOptions options;
    options.applicationName = std::move(name);
    options.fixedStep = 1.0f / 60.0f;
    return options;
}

TEST(ApplicationName, NamesNoGameByDefault) {
    Engine::Runtime runtime;
    EXPECT_EQ(Engine::Application::Name(), "game");
}

TEST(ApplicationName, TheCacheFolderFollowsIt) {
    struct Case {
        std::optional<std::string> xdgCache;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/cache", "/home/player", "/xdg/cache/tapjump"},
        {std::nullopt, "/home/player", "/home/player/.cache/tapjump"},
        // Not absolute: ignored, as the XDG rules say.
        {"relative/cache", "/home/player", "/home/player/.cache/tapjump"},
        // Nowhere to keep a cache: none.
        {std::nullopt, std::nullopt, ""},
    };
    // The runtime is built once, before the variables change, so the cases hold only if
    // CacheFolder reads the environment on each call.
    Engine::Runtime runtime(Named("tapjump"));
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdgCache);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Engine::CacheFolder(), c.expected)
            << "XDG_CACHE_HOME=" << c.xdgCache.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
    }
}

TEST(ApplicationName, OutlivesItsRuntime) {
    { Engine::Runtime runtime(Named("tapjump")); }
    // The inner runtime ended with its braces, yet its name can still be read; building the next
    // runtime replaces it.
    EXPECT_EQ(Engine::Application::Name(), "tapjump");
    Engine::Runtime next(Named("claw"));
    EXPECT_EQ(Engine::Application::Name(), "claw");
}

TEST(ApplicationName, NamesThatCannotNameAFolderAreRefused) {
    // 65 characters are refused here and 64 accepted below, which pins the limit on the length.
    const std::string refused[] = {"",       ".",         "..",        "a/b",
                                   "..\\up", "two words", "tab\tname", std::string(65, 'x')};
    for (const std::string& name : refused) {
        try {
            Engine::Runtime runtime(Named(name));
            // Reached when the constructor did not throw; the failure is recorded and the loop
            // goes on to the other names.
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("cannot name the application"), std::string::npos)
                << e.what();
        }
        // A constructor that threw must leave no current runtime behind, since the next pass
        // builds another one.
        EXPECT_FALSE(Engine::Runtime::Exists());
    }
    const std::string accepted[] = {"claw", "tap-jump_2.0", std::string(64, 'x')};
    for (const std::string& name : accepted) {
        Engine::Runtime runtime(Named(name));
        EXPECT_EQ(Engine::Application::Name(), name);
    }
}

}  // namespace
