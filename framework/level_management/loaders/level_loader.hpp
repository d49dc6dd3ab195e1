#pragma once
// Base of every level loader: which level to load for the first, next, same
// or a given level; when to go over from database order to random order; the
// virtual level index and how it continues after a restart; and the fixed
// order of one load: started event, Prepare, Unload (when needed), Load,
// Cleanup, new indices, completed event. The concrete loaders do the engine
// work of the phases.
//
// A load is a routine on the global routine surrogate, so it survives the
// scene changes it causes. Its first step runs inside the request: when
// LoadLevelWithIndex returns, IsLoading is set and LevelLoadStartedEvent went
// out. A load that ends half-way (a phase raised, its host was destroyed)
// leaves the indices as they were, sends no completed event and clears
// IsLoading, so later requests are accepted again.
//
// TLoader is the concrete loader itself; TDatabase its LevelDatabase;
// TLevelInDatabase one database entry; TLevelRuntime what a loaded level is
// at run time. Every log line here begins with FormattedBaseLogPrefix().

#include <fmt/format.h>

#include <optional>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/routine/routine.hpp"
#include "engine/runtime/log.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/core/prefs_gateway.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/level_management/events/level_load_started_event.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/level_management/loaders/i_level_loader.hpp"
#include "framework/level_management/progression_manager.hpp"
#include "framework/module_management/singleton_module.hpp"
#include "framework/utility/random_extensions.hpp"
#include "framework/utility/routine_extensions.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

template <class TLoader, class TDatabase, class TLevelInDatabase, class TLevelRuntime>
class LevelLoader : public ModuleManagement::SingletonModule<TLoader>, public ILevelLoader {
public:
    // Authored.
    Loaders::LevelLoadMethodAfterCompletion levelLoadMethodAfterCompletion =
        Loaders::LevelLoadMethodAfterCompletion::Randomized;
    Loaders::VirtualLevelIndexPersistence virtualLevelIndexPersistence =
        Loaders::VirtualLevelIndexPersistence::Persistent;

    Loaders::LevelLoadMethodAfterCompletion LevelLoadMethodAfterCompletion() const override {
        return levelLoadMethodAfterCompletion;
    }
    Loaders::VirtualLevelIndexPersistence VirtualLevelIndexPersistence() const override {
        return virtualLevelIndexPersistence;
    }
    bool IsLoading() const override { return _isLoading; }
    // Randomized, and the last level has once been completed with a success.
    bool IsInRandomLevelMode() const override;
    int VirtualCurrentLevelIndex() const override { return _virtualCurrentLevelIndex; }
    int CurrentLevelIndex() const override { return _currentLevelIndex; }
    bool HasFirstLevelOfTheSessionLoaded() const override {
        return _hasFirstLevelOfTheSessionLoaded;
    }

    void SmartLoad() override;
    void LoadFirstLevel() override;
    void ReloadCurrentLevel() override;
    void LoadNextLevel() override;
    void LoadLevelWithIndex(int levelIndex, std::optional<bool> isReload = std::nullopt) override;

    // The database entry of the current level; raises std::out_of_range
    // before the first load.
    const TLevelInDatabase& CurrentLevelInDatabase() const {
        return LevelDatabase().GetLevelWithIndex(_currentLevelIndex);
    }

    // "SceneLevelLoader" and "SceneLevelLoader (base)".
    static const std::string& FormattedLoaderTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<TLoader>();
        return name;
    }
    static const std::string& FormattedBaseLogPrefix() {
        static const std::string prefix = FormattedLoaderTypeName() + " (base)";
        return prefix;
    }

protected:
    LevelLoader() = default;

    // Registers with the locator and sets the virtual level index.
    void Init() override;

    virtual TDatabase& LevelDatabase() const = 0;
    virtual TLevelRuntime CurrentLevelRuntime() const = 0;
    virtual void SetCurrentLevelRuntime(TLevelRuntime runtimeLevel) = 0;
    virtual bool NeedUnloadBeforeLoad() const = 0;
    virtual bool IsRuntimeLevelValid(const TLevelRuntime& runtimeLevel) const = 0;

    // Whether the entry can be loaded at all; a loader that refuses writes an
    // error naming the level index and the entry. A refused load ends before
    // its started event and leaves everything as it was. Accepts by default.
    virtual bool CanLoadLevel(int /*levelIndexToLoad*/,
                              const TLevelInDatabase& /*levelInDatabaseToLoad*/) const {
        return true;
    }

    // The phases; each does nothing by default. While Unload runs,
    // CurrentLevelRuntime still holds the previous level. A phase that
    // resumes after a wait reaches its loader through a Ref, not `this`.
    virtual Engine::Routine Prepare(int /*levelIndexToLoad*/,
                                    TLevelInDatabase /*levelInDatabaseToLoad*/) {
        return {};
    }
    virtual Engine::Routine Unload(int /*levelIndexToLoad*/,
                                   TLevelInDatabase /*levelInDatabaseToLoad*/) {
        return {};
    }
    virtual Engine::Routine Load(int /*levelIndexToLoad*/,
                                 TLevelInDatabase /*levelInDatabaseToLoad*/) {
        return {};
    }
    virtual Engine::Routine Cleanup(int /*levelIndexToLoad*/,
                                    TLevelInDatabase /*levelInDatabaseToLoad*/) {
        return {};
    }
    // Told of the level most likely loaded next (the first level at the
    // start, then the one after each level loaded; none in random order),
    // so that its load can be prepared ahead. Does nothing by default.
    virtual void PrepareAhead(int /*levelIndex*/, const TLevelInDatabase& /*levelInDatabase*/) {}

private:
    // Clears IsLoading when the load routine's frame ends, however it ends.
    struct LoadingFlag {
        Engine::Ref<TLoader> loader;
        ~LoadingFlag() {
            if (TLoader* l = loader.Get()) {
                static_cast<LevelLoader*>(l)->_isLoading = false;
            }
        }
    };

    int LevelCount() const { return LevelDatabase().LevelCount(); }
    // Reports a running load or an empty database; true when neither.
    bool CanAcceptRequest() const;
    int GetLinearNextLevelIndex(int currentLevelIndex) const;
    // The index LoadFirstLevel picks when the order is not random.
    int LinearFirstLevelIndex() const;
    void PrepareLevel(int levelIndex);
    int GetRandomLevelIndexExceptCurrent() const;
    void InitializeVirtualLevelIndex();
    // Steps 2 to 4 of LoadLevelWithIndex, once the request was accepted.
    void StartLoad(int levelIndex, std::optional<bool> isReload);
    static Engine::Routine LoadRoutine(Engine::Ref<TLoader> self, int levelIndexToLoad,
                                       bool isReload);

    bool _isLoading = false;
    int _currentLevelIndex = -1;
    int _virtualCurrentLevelIndex = -1;
    bool _hasFirstLevelOfTheSessionLoaded = false;
};

// ---------------------------------------------------------------------------

template <class TL, class TD, class TE, class TR>
bool LevelLoader<TL, TD, TE, TR>::IsInRandomLevelMode() const {
    const auto& didComplete = Core::PrefsGateway::LevelManagement::DidCompleteAtLeastOnce();
    return levelLoadMethodAfterCompletion == Loaders::LevelLoadMethodAfterCompletion::Randomized &&
           didComplete.HasValue() && didComplete.Value();
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::Init() {
    ModuleManagement::SingletonModule<TL>::Init();
    LevelServiceLocator::Instance().RegisterActiveLoader(this);
    InitializeVirtualLevelIndex();
    if (LevelCount() > 0 && !IsInRandomLevelMode()) {
        PrepareLevel(LinearFirstLevelIndex());
    }
}

template <class TL, class TD, class TE, class TR>
int LevelLoader<TL, TD, TE, TR>::LinearFirstLevelIndex() const {
    const auto& last = Core::PrefsGateway::LevelManagement::LastSuccessfulLevelIndex();
    return last.HasValue() ? GetLinearNextLevelIndex(last.Value()) : 0;
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::PrepareLevel(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= LevelCount()) {
        return;  // the load itself warns about such an index
    }
    PrepareAhead(levelIndex, LevelDatabase().GetLevelWithIndex(levelIndex));
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::InitializeVirtualLevelIndex() {
    const auto& stored = Core::PrefsGateway::LevelManagement::LastSuccessfulVirtualLevelIndex();
    const std::string persistence = Utility::ValueText(virtualLevelIndexPersistence);
    if (virtualLevelIndexPersistence != Loaders::VirtualLevelIndexPersistence::Persistent) {
        _virtualCurrentLevelIndex = -1;
        Engine::Log::Info(
            fmt::format("{0}: Skipping virtual level index recovery because {1} is {2}.",
                        FormattedBaseLogPrefix(), "VirtualLevelIndexPersistence", persistence));
        return;
    }
    if (!stored.HasValue()) {
        _virtualCurrentLevelIndex = -1;
        Engine::Log::Info(fmt::format(
            "{0}: Skipping virtual level index recovery because {1} is {2}, but {3} does not have "
            "a value.",
            FormattedBaseLogPrefix(), "VirtualLevelIndexPersistence", persistence,
            "LastSuccessfulVirtualLevelIndex"));
        return;
    }
    _virtualCurrentLevelIndex = stored.Value();
    Engine::Log::Info(
        fmt::format("{0}: Recovering virtual level index because {1} is {2} and found {3} of {4}.",
                    FormattedBaseLogPrefix(), "VirtualLevelIndexPersistence", persistence,
                    "LastSuccessfulVirtualLevelIndex", _virtualCurrentLevelIndex));
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::SmartLoad() {
    ProgressionManager* manager = LevelServiceLocator::Instance().ActiveProgressionManager();
    if (!_hasFirstLevelOfTheSessionLoaded) {
        Engine::Log::Info(FormattedBaseLogPrefix() +
                          ".SmartLoad: Calling LoadFirstLevel.\nBecause the first level of the "
                          "session is not loaded yet.");
        LoadFirstLevel();
        return;
    }
    if (manager == nullptr) {
        throw Core::OstrelCommonException(
            FormattedBaseLogPrefix() +
            ".SmartLoad: No progression manager is registered, so the result of the current "
            "level is unknown. Register a ProgressionManager on the module registry.");
    }
    if (!manager->DidHandleCompleteForCurrentLevel()) {
        // clang-format off
        throw Core::OstrelCommonException(FormattedBaseLogPrefix() + ".SmartLoad: The first level of the session is already loaded, and the current level is not completed yet. Cannot decide what to do.\nWhen a level is presently loaded, you need to call HandleLevelComplete on the active ProgressionManager to declare the current level as completed before trying to load a new level.");
        // clang-format on
    }
    if (manager->WasLatestCompleteASuccess()) {
        Engine::Log::Info(FormattedBaseLogPrefix() +
                          ".SmartLoad: Calling LoadNextLevel.\nBecause the first level of the "
                          "session is already loaded before, and the current level was completed "
                          "with a success.");
        LoadNextLevel();
    } else {
        Engine::Log::Info(FormattedBaseLogPrefix() +
                          ".SmartLoad: Calling ReloadCurrentLevel.\nBecause the first level of the "
                          "session is already loaded before, and the current level was completed "
                          "with a fail.");
        ReloadCurrentLevel();
    }
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::LoadFirstLevel() {
    if (_hasFirstLevelOfTheSessionLoaded) {
        Engine::Log::Warning(
            FormattedBaseLogPrefix() +
            ": LoadFirstLevel is called, but first level has already loaded. Continuing anyway.");
    }
    // Set before the request, whether or not it is then accepted.
    _hasFirstLevelOfTheSessionLoaded = true;
    if (!CanAcceptRequest()) {
        return;
    }
    StartLoad(IsInRandomLevelMode() ? GetRandomLevelIndexExceptCurrent() : LinearFirstLevelIndex(),
              false);
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::ReloadCurrentLevel() {
    LoadLevelWithIndex(_currentLevelIndex, true);
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::LoadNextLevel() {
    if (!CanAcceptRequest()) {
        return;
    }
    const int index = IsInRandomLevelMode() ? GetRandomLevelIndexExceptCurrent()
                                            : GetLinearNextLevelIndex(_currentLevelIndex);
    StartLoad(index, false);
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::LoadLevelWithIndex(int levelIndex, std::optional<bool> isReload) {
    if (!CanAcceptRequest()) {
        return;
    }
    StartLoad(levelIndex, isReload);
}

template <class TL, class TD, class TE, class TR>
bool LevelLoader<TL, TD, TE, TR>::CanAcceptRequest() const {
    if (_isLoading) {
        Engine::Log::Error(FormattedBaseLogPrefix() +
                           ": Already loading a level! Ignoring load request.");
        return false;
    }
    if (LevelCount() <= 0) {
        Engine::Log::Error(fmt::format(
            "{0}: Cannot load a level because the level database {1} is empty. Ignoring load "
            "request.",
            FormattedBaseLogPrefix(), TD::FormattedDatabaseTypeName()));
        return false;
    }
    return true;
}

template <class TL, class TD, class TE, class TR>
int LevelLoader<TL, TD, TE, TR>::GetLinearNextLevelIndex(int currentLevelIndex) const {
    return (currentLevelIndex + 1) % LevelCount();
}

template <class TL, class TD, class TE, class TR>
int LevelLoader<TL, TD, TE, TR>::GetRandomLevelIndexExceptCurrent() const {
    // With a single level no other level exists: that level is the choice.
    if (LevelCount() < 2) {
        return 0;
    }
    return Utility::Utils::GetRandomIntExcept(0, LevelCount(), _currentLevelIndex);
}

template <class TL, class TD, class TE, class TR>
void LevelLoader<TL, TD, TE, TR>::StartLoad(int levelIndex, std::optional<bool> isReload) {
    if (levelIndex < 0) {
        Engine::Log::Warning(fmt::format("{0}: Level index negative. Given: {1}. Assuming 0.",
                                         FormattedBaseLogPrefix(), levelIndex));
        levelIndex = 0;
    } else if (levelIndex > LevelCount() - 1) {
        Engine::Log::Warning(fmt::format(
            "{0}: Level index too high. Given: {1} LevelCount: {2}. Applying modulo operator.",
            FormattedBaseLogPrefix(), levelIndex, LevelCount()));
        levelIndex %= LevelCount();
    }
    const bool reload = isReload.value_or(levelIndex == _currentLevelIndex);
    Utility::Extensions::StartRoutineInGlobalSurrogate(
        LoadRoutine(Engine::Ref<TL>(static_cast<TL*>(this)), levelIndex, reload));
}

template <class TL, class TD, class TE, class TR>
Engine::Routine LevelLoader<TL, TD, TE, TR>::LoadRoutine(Engine::Ref<TL> self, int levelIndexToLoad,
                                                         bool isReload) {
    using Events::LevelLoadCompletedEvent;
    using Events::LevelLoadStartedEvent;

    LevelLoader* loader = self.Get();
    if (loader == nullptr) {
        co_return;
    }
    LoadingFlag loadingFlag{self};
    loader->_isLoading = true;

    TR previousLevelRuntime = loader->CurrentLevelRuntime();
    const int previousLevelIndex = loader->_currentLevelIndex;
    TE levelInDatabaseToLoad = loader->LevelDatabase().GetLevelWithIndex(levelIndexToLoad);
    if (!loader->CanLoadLevel(levelIndexToLoad, levelInDatabaseToLoad)) {
        co_return;
    }

    const int virtualLevelIndexBeforeLoad = loader->_virtualCurrentLevelIndex;
    const int virtualLevelIndexAfterLoad =
        isReload ? virtualLevelIndexBeforeLoad : virtualLevelIndexBeforeLoad + 1;

    EventBus::EventBus<LevelLoadStartedEvent>::Emit(
        loader, LevelLoadStartedEvent(previousLevelIndex, levelIndexToLoad, isReload,
                                      virtualLevelIndexBeforeLoad, virtualLevelIndexAfterLoad));

    // After every step that may take frames or run outside code, the loader
    // is looked up again: a destroyed loader ends the load.
    if ((loader = self.Get()) == nullptr) {
        co_return;
    }
    co_await loader->Prepare(levelIndexToLoad, levelInDatabaseToLoad);
    if ((loader = self.Get()) == nullptr) {
        co_return;
    }

    const std::string& prefix = FormattedBaseLogPrefix();
    if (!loader->NeedUnloadBeforeLoad()) {
        Engine::Log::Info(
            prefix +
            ": Skipping unload because the loader specified it doesn't need an unload call.");
    } else if (previousLevelIndex < 0) {
        Engine::Log::Info(fmt::format("{0}: Skipping unload because {1} is {2}.", prefix,
                                      "previousLevelIndex", previousLevelIndex));
    } else if (loader->IsRuntimeLevelValid(previousLevelRuntime)) {
        co_await loader->Unload(levelIndexToLoad, levelInDatabaseToLoad);
        if ((loader = self.Get()) == nullptr) {
            co_return;
        }
    } else {
        Engine::Log::Error(
            fmt::format("{0}: Skipping unload because {1} is {2}, but {3} is invalid!", prefix,
                        "previousLevelIndex", previousLevelIndex, "previousLevelRuntime"));
    }

    co_await loader->Load(levelIndexToLoad, levelInDatabaseToLoad);
    if ((loader = self.Get()) == nullptr) {
        co_return;
    }
    co_await loader->Cleanup(levelIndexToLoad, levelInDatabaseToLoad);
    if ((loader = self.Get()) == nullptr) {
        co_return;
    }

    loader->_currentLevelIndex = levelIndexToLoad;
    loader->_virtualCurrentLevelIndex = virtualLevelIndexAfterLoad;
    // Listeners see the new indices and IsLoading still true.
    EventBus::EventBus<LevelLoadCompletedEvent>::Emit(
        loader, LevelLoadCompletedEvent(previousLevelIndex, levelIndexToLoad, isReload,
                                        virtualLevelIndexBeforeLoad, virtualLevelIndexAfterLoad));
    if ((loader = self.Get()) == nullptr) {
        co_return;
    }
    loader->_isLoading = false;
    if (!loader->IsInRandomLevelMode()) {
        loader->PrepareLevel(loader->GetLinearNextLevelIndex(levelIndexToLoad));
    }
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
