#pragma once
// A module of which exactly one exists, reached through T::Instance() once
// its first boot pass has registered it. T is the concrete module itself:
//
//   class GameConfig final : public SingletonModule<GameConfig> { ... };
//
// The registration comes before Init, so Init may already use Instance().
// It is never cleared; a registered asset that the engine has destroyed
// counts as absent.

#include <string>

#include "engine/core/ref.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/module_management/module.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

template <class T>
class SingletonModule : public Module {
public:
    // The registered instance; raises NoInstanceExceptionMessage when there
    // is none. Never creates or searches for one.
    static inline T& Instance();
    // Whether an instance is registered and live, without raising.
    static bool HasInstance() { return *_instanceAlive; }

    // Texts built together the first time they are needed for T.
    static const std::string& FormattedTypeName() { return Texts().formattedTypeName; }
    static const std::string& NoInstanceExceptionMessage() { return Texts().noInstance; }
    static const std::string& MultipleInstanceExceptionMessage() { return Texts().multiple; }

protected:
    SingletonModule() = default;

    // Registers this module as the instance of T, then runs Init.
    void Bootstrap() final;

private:
    struct StaticTexts {
        std::string formattedTypeName;
        std::string noInstance;
        std::string multiple;
    };
    static const StaticTexts& Texts();
    [[noreturn, gnu::noinline, gnu::cold]] static void RaiseNoInstance();

    static inline Engine::Ref<T> _instance;
    // What Instance() reads: the liveness flag of the registered instance
    // (held by _instance), or a flag that is always false before the first
    // registration. One load and one test per call, since every event bus
    // operation asks.
    static constexpr bool NeverRegistered = false;
    static inline const bool* _instanceAlive = &NeverRegistered;
    static inline T* _instanceObject = nullptr;
};

template <class T>
const typename SingletonModule<T>::StaticTexts& SingletonModule<T>::Texts() {
    static const StaticTexts texts = [] {
        StaticTexts t;
        t.formattedTypeName = Utility::Utils::GetFormattedName<T>();
        // clang-format off
        t.noInstance = "No instances of " + t.formattedTypeName + " is registered! Make sure you have an instance registered on the ModuleRegistry.";
        t.multiple = "An instance of " + t.formattedTypeName + " was already registered! Make sure you have only one of it registered on the ModuleRegistry.";
        // clang-format on
        return t;
    }();
    return texts;
}

template <class T>
T& SingletonModule<T>::Instance() {
    if (*_instanceAlive) [[likely]] {
        return *_instanceObject;
    }
    RaiseNoInstance();
}

template <class T>
void SingletonModule<T>::RaiseNoInstance() {
    throw Core::OstrelCommonException(NoInstanceExceptionMessage());
}

template <class T>
void SingletonModule<T>::Bootstrap() {
    if (_instance) {
        throw Core::OstrelCommonException(MultipleInstanceExceptionMessage());
    }
    T* self = static_cast<T*>(this);
    _instance = Engine::Ref<T>(self);
    _instanceObject = self;
    _instanceAlive = &self->LivenessToken()->alive;
    Init();
}

}  // namespace Quorvale::Ostrel::Common::ModuleManagement
