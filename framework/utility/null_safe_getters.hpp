#pragma once
// Null-safe getters: each accepts an absent or destroyed object and then
// returns none (null) or the given default.

#include <typeindex>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

// `getter(object)` when the object is alive, else `defaultVal`.
template <class TObject, class Getter, class TValue>
TValue Maybe(TObject* object, Getter&& getter, TValue defaultVal) {
    if (!Engine::IsAlive(object)) {
        return defaultVal;
    }
    return getter(object);
}
template <class TObject, class Getter, class TValue>
TValue Maybe(const Engine::Ref<TObject>& object, Getter&& getter, TValue defaultVal) {
    return Maybe(object.Get(), std::forward<Getter>(getter), std::move(defaultVal));
}

Engine::SceneObject* MaybeSceneObject(const Engine::Component* component);
Engine::Transform* MaybeTransform(const Engine::Component* component);
Engine::Transform* MaybeTransform(const Engine::SceneObject* sceneObject);

// Handles: a destroyed object reads as absent, whether or not its memory
// is still there.
template <class T>
Engine::SceneObject* MaybeSceneObject(const Engine::Ref<T>& component) {
    return MaybeSceneObject(static_cast<const Engine::Component*>(component.Get()));
}
template <class T>
Engine::Transform* MaybeTransform(const Engine::Ref<T>& object) {
    return MaybeTransform(object.Get());
}

template <class T>
T* MaybeGetComponent(const Engine::SceneObject* sceneObject) {
    return Engine::IsAlive(sceneObject) ? sceneObject->GetComponent<T>() : nullptr;
}
template <class T>
T* MaybeGetComponent(const Engine::Component* component) {
    return MaybeGetComponent<T>(MaybeSceneObject(component));
}

// The type given at run time: a registered type matches its subclasses too,
// any other type only itself.
Engine::Component* MaybeGetComponent(const Engine::SceneObject* sceneObject, std::type_index type);
Engine::Component* MaybeGetComponent(const Engine::Component* component, std::type_index type);

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
