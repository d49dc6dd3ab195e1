/*
 * Looks up owners, transforms and components without requiring a live starting object. The
 * component overloads first go through MaybeSceneObject and hand its result on, so a null from any
 * step passes through to the caller.
 */
#include "framework/utility/null_safe_getters.hpp"

#include <typeinfo>

#include "engine/data/type_registry.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

Engine::SceneObject* MaybeSceneObject(const Engine::Component* component) {
    if (!Engine::IsAlive(component)) {
        return nullptr;
    }
    Engine::SceneObject* owner = &component->Owner();
    // The owner is checked separately, so a live component on a destroyed object also gives null.
    return Engine::IsAlive(owner) ? owner : nullptr;
}

Engine::Transform* MaybeTransform(const Engine::Component* component) {
    return MaybeTransform(MaybeSceneObject(component));
}

Engine::Transform* MaybeTransform(const Engine::SceneObject* sceneObject) {
    return Engine::IsAlive(sceneObject) ? &sceneObject->GetTransform() : nullptr;
}

Engine::Component* MaybeGetComponent(const Engine::SceneObject* sceneObject, std::type_index type) {
    if (!Engine::IsAlive(sceneObject)) {
        return nullptr;
    }
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type);
    for (Engine::Component* c : sceneObject->Components()) {
        // With a registered conversion, a non-null result means the component is of that type or
        // derives from it. Otherwise the exact run-time types are compared. Either way the first
        // match in component order is returned.
        if (info != nullptr && info->fromObject) {
            if (info->fromObject(c) != nullptr) {
                return c;
            }
        } else if (std::type_index(typeid(*c)) == type) {
            return c;
        }
    }
    return nullptr;
}

Engine::Component* MaybeGetComponent(const Engine::Component* component, std::type_index type) {
    return MaybeGetComponent(MaybeSceneObject(component), type);
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
