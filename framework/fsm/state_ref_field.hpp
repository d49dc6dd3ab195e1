#pragma once
// How a StateRef field is authored, so that a machine can be laid out in
// data:
//   {"$ref": "id"}        a state component in the same scene or template:
//                         the component with that id, or the first component
//                         of the object with that id that is such a state
//   "modules/idle.json"   a state asset (a state module), by path
//   null                  no state
// Include this header where a type with such fields is registered.

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/data/field_codec.hpp"
#include "framework/fsm/state_ref.hpp"

namespace Quorvale::Ostrel::Common::FSM::detail {
template <class TState>
bool IsStateObject(const Engine::Object& object) {
    return dynamic_cast<const TState*>(&object) != nullptr;
}
}  // namespace Quorvale::Ostrel::Common::FSM::detail

namespace Engine {

template <class TState>
struct FieldCodec<Quorvale::Ostrel::Common::FSM::StateRef<TState>> {
    using Field = Quorvale::Ostrel::Common::FSM::StateRef<TState>;

    static void Read(const nlohmann::json& value, Field& out, ReadContext& context) {
        if (detail::IsNull(value)) {
            out = Field();
            return;
        }
        if (detail::IsString(value)) {
            void* (*cast)(Asset&) = [](Asset& asset) -> void* {
                return dynamic_cast<TState*>(&asset);
            };
            out = Field(
                static_cast<TState*>(detail::ReadAssetPath(value, typeid(TState), cast, context)));
            return;
        }
        const std::string* id = detail::ReferenceId(value);
        if (id == nullptr) {
            context.Fail("expected a " + detail::ReadableTypeName(typeid(TState)) +
                         ": a reference {\"$ref\": \"id\"} to a state component, the path of a "
                         "state asset, or null; got " +
                         detail::DescribeJson(value));
        }
        ReferenceScope* scope = context.Scope();
        if (scope == nullptr) {
            context.Fail(
                "references to state components are only possible in scenes and templates; "
                "outside them a state is the path of a state asset");
        }
        LocalReference reference;
        reference.id = *id;
        {
            ReadContext::Segment at(context, "$ref");
            reference.pointer = context.Pointer();
        }
        reference.accepts = &Quorvale::Ostrel::Common::FSM::detail::IsStateObject<TState>;
        reference.typeName = detail::ReadableTypeName(typeid(TState));
        Field* field = &out;
        reference.assign = [field](Object* target) {
            *field = Field(dynamic_cast<TState*>(target));
        };
        scope->Request(std::move(reference));
    }
};

}  // namespace Engine
