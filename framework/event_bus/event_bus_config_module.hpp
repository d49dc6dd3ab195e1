#pragma once
// Logging switches of the event bus. Every operation of every bus reads the
// registered instance, so the module must be listed in the ModuleRegistry
// before any bus is used.

#include "framework/module_management/singleton_module.hpp"

namespace Quorvale::Ostrel::Common::EventBus {

class EventBusConfigModule final : public ModuleManagement::SingletonModule<EventBusConfigModule> {
public:
    // Authored.
    bool logEmit = true;
    // Lists the event record's members in the emit's log entry; needs logEmit.
    bool logArguments = false;
    bool logAddListener = false;
    bool logRemoveListener = false;

    bool LogEmit() const { return logEmit; }
    bool LogArguments() const { return logArguments; }
    bool LogAddListener() const { return logAddListener; }
    bool LogRemoveListener() const { return logRemoveListener; }
};

}  // namespace Quorvale::Ostrel::Common::EventBus
