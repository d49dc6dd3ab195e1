/*
 * Fills and reads the slots for the active loader, database and progression manager. The three
 * registration methods differ only in slot, texts and type, and pass these to one shared template
 * that warns on a repeat, throws on a second object, or logs and stores. The loader and database
 * are held as raw pointers, while the progression manager sits in a Ref and is looked up through
 * it.
 */
#include "framework/level_management/level_service_locator.hpp"

#include <string>
#include <typeinfo>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/level_management/progression_manager.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

namespace {

// Messages for one kind of module, which keep the shared rule free of wording per kind.
// `registering` ends in an open parenthesis because Register appends the type name and the closing
// one.
struct KindTexts {
    const char* sameAgain;
    const char* multiple;
    const char* registering;
};

// clang-format off
constexpr KindTexts kLoaderTexts = {
    "LevelServiceLocator: The same level loader is trying to register itself again. Ignoring.",
    "LevelServiceLocator: Multiple level loaders detected! Check the module registry and make sure there is only one level loader registered.",
    "LevelServiceLocator: Registering level loader ("};
constexpr KindTexts kDatabaseTexts = {
    "LevelServiceLocator: The same level database is trying to register itself again. Ignoring.",
    "LevelServiceLocator: Multiple level databases detected! Check the module registry and make sure there is only one level database registered.",
    "LevelServiceLocator: Registering level database ("};
constexpr KindTexts kProgressionManagerTexts = {
    "LevelServiceLocator: The same progression manager is trying to register itself again. Ignoring.",
    "LevelServiceLocator: Multiple progression managers detected! Check the module registry and make sure there is only one progression manager registered.",
    "LevelServiceLocator: Registering progression manager ("};
// clang-format on

// The one rule of all three registrations. `current` and `given` are null
// when absent; `typeName` is the display name of the given object's type.
template <class T, class Store>
void Register(const T* current, T* given, const KindTexts& texts, Store store,
              const std::type_info* givenType) {
    // Must come before the occupied check, which would throw for the same object. Null given to an
    // empty slot also compares equal and ends here with the warning; null given to a filled slot
    // throws below.
    if (given == current) {
        Engine::Log::Warning(texts.sameAgain);
        return;
    }
    if (current != nullptr) {
        throw Core::OstrelCommonException(texts.multiple);
    }
    // Here the slot is empty and `given` is not null, so `givenType` is set and can be
    // dereferenced.
    Engine::Log::Info(std::string(texts.registering) +
                      Utility::Extensions::GetFormattedName(*givenType) + ")");
    store(given);
}

}  // namespace

ProgressionManager* LevelServiceLocator::ActiveProgressionManager() const {
    return _activeProgressionManager.Get();
}

Loaders::ILevelLoader& LevelServiceLocator::RequireActiveLoader(std::string_view caller) const {
    if (_activeLoader == nullptr) {
        throw Core::OstrelCommonException(
            std::string(caller) +
            ": No level loader is registered! Register a level loader on the module registry.");
    }
    return *_activeLoader;
}

void LevelServiceLocator::RegisterActiveLoader(Loaders::ILevelLoader* levelLoader) {
    // The interface is polymorphic, so typeid of the dereferenced pointer yields the concrete
    // loader's type for the log line.
    Register<Loaders::ILevelLoader>(
        _activeLoader, levelLoader, kLoaderTexts,
        [this](Loaders::ILevelLoader* l) { _activeLoader = l; },
        levelLoader != nullptr ? &typeid(*levelLoader) : nullptr);
}

void LevelServiceLocator::RegisterActiveDatabase(Databases::ILevelDatabase* levelDatabase) {
    Register<Databases::ILevelDatabase>(
        _activeDatabase, levelDatabase, kDatabaseTexts,
        [this](Databases::ILevelDatabase* d) { _activeDatabase = d; },
        levelDatabase != nullptr ? &typeid(*levelDatabase) : nullptr);
}

void LevelServiceLocator::RegisterActiveProgressionManager(ProgressionManager* progressionManager) {
    // Engine equality: a destroyed manager counts as absent, on both sides.
    ProgressionManager* given = Engine::IsAlive(progressionManager) ? progressionManager : nullptr;
    // A slot whose manager was destroyed reads as null, so a new manager can take it without the
    // duplicate error.
    Register<ProgressionManager>(
        _activeProgressionManager.Get(), given, kProgressionManagerTexts,
        [this](ProgressionManager* m) { _activeProgressionManager = m; },
        given != nullptr ? &typeid(*given) : nullptr);
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement

// Registered without fields, since the slots are filled at run time by the registration calls.
ENGINE_REGISTER_ASSET(Quorvale::Ostrel::Common::LevelManagement::LevelServiceLocator);
