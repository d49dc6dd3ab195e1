#pragma once
// A component of which one instance lives for the whole run: the first
// request creates it on a new object kept across scene loads. While the
// application quits, Instance() gives null, so that code running in
// OnDestroy does not bring a new one to life.
//
//   class AudioHub : public Engine::PersistentSingleton<AudioHub> { ... };
//   if (AudioHub* hub = AudioHub::Instance()) hub->Play(...);
//
// One placed in a scene by hand becomes the instance on its creation when
// there is none yet, and is then kept across scene loads; a second one
// destroys its object at the end of the frame. A derived type that overrides
// OnCreate calls PersistentSingleton<T>::OnCreate() first to keep this step.

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/component.hpp"
#include "engine/core/lifetime.hpp"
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

protected:
    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (T* existing = s_instance.Get(); existing != nullptr && existing != self) {
            Destroy(&Owner());
            return;
        }
        if (s_instance.Get() == nullptr) {
            s_instance = Ref<T>(self);
            SceneManager::KeepAcrossLoads(GetTransform().Root().Owner());
        }
    }

private:
    static inline Ref<T> s_instance;
};

}  // namespace Engine
