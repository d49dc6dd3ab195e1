#pragma once
// Framework-internal: a state as machines' messages name it: an engine
// object as "Name (Type)" (a component by its scene object's name), anything
// else as its type's display name.

#include <string>
#include <typeinfo>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/fsm/i_state.hpp"
#include "framework/utility/type_name.hpp"
#include "framework/utility/value_text.hpp"

namespace Quorvale::Ostrel::Common::FSM::detail {

inline std::string StateText(const IState* state) {
    if (state == nullptr) {
        return {};
    }
    if (const auto* object = dynamic_cast<const Engine::Object*>(state)) {
        const auto* component = dynamic_cast<const Engine::Component*>(object);
        if (component != nullptr && component->IsAlive()) {
            return component->Owner().Name() + " (" +
                   Utility::Extensions::GetFormattedName(typeid(*object)) + ")";
        }
        return Utility::ValueText(object);
    }
    return Utility::Extensions::GetFormattedName(typeid(*state));
}

}  // namespace Quorvale::Ostrel::Common::FSM::detail
