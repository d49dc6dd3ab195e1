#pragma once
// A component of which one instance lives for the whole run: the first
// request creates it on a new object kept across scene loads. While the
// application quits, Instance() gives null, so that code running in
// OnDestroy does not bring a new one to life.
//
//   class AudioHub : public Engine::PersistentSingleton<AudioHub> { ... };
//   if (AudioHub* hub = AudioHub::Instance()) hub->Play(...);
//
// Only the instance it created counts: an AudioHub placed in a scene by
// hand is an ordinary component.

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/application.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

namespace detail {
std::string ReadableTypeName(std::type_index type);
}

template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() {
        if (Application::IsQuitting()) {
            return nullptr;
        }
        if (T* existing = s_instance.Get()) {
            return existing;
        }
        SceneObject& object =
            SceneManager::ActiveScene().CreateObject(detail::ReadableTypeName(typeid(T)));
        SceneManager::KeepAcrossLoads(object);
        // Known before its OnCreate runs, so that OnCreate may ask for it.
        auto component = std::make_unique<T>();
        s_instance = Ref<T>(component.get());
        object.Attach(std::move(component));
        return s_instance.Get();
    }
    // Whether the instance exists, without creating it.
    static bool Exists() { return s_instance.Get() != nullptr; }

private:
    static inline Ref<T> s_instance;
};

}  // namespace Engine
