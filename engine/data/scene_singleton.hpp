#pragma once
// A component of which each scene has at most one: asking for it finds the
// one in the scene (also one placed there by hand) or creates one on a new
// object in that scene. It goes with its scene. While the application
// quits, Instance() gives null.
//
//   class ScoreBoard : public Engine::SceneSingleton<ScoreBoard> { ... };
//   ScoreBoard::Instance()->Add(10);   // the active scene's

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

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
class SceneSingleton : public Component {
public:
    // The active scene's instance.
    static T* Instance() {
        if (Application::IsQuitting()) {
            return nullptr;
        }
        return Instance(SceneManager::ActiveScene());
    }

    static T* Instance(Scene& scene) {
        if (Application::IsQuitting() || !scene.IsLoaded()) {
            return nullptr;
        }
        auto& known = Known();
        known.erase(std::remove_if(known.begin(), known.end(),
                                   [](const Ref<T>& r) { return r.Get() == nullptr; }),
                    known.end());
        for (const Ref<T>& r : known) {
            if (&r->Owner().GetScene() == &scene) {
                return r.Get();
            }
        }
        for (SceneObject* object : scene.Objects()) {
            if (T* found = object->GetComponent<T>()) {
                known.emplace_back(found);
                return found;
            }
        }
        SceneObject& object = scene.CreateObject(detail::ReadableTypeName(typeid(T)));
        auto component = std::make_unique<T>();
        known.emplace_back(component.get());
        T* created = component.get();
        object.Attach(std::move(component));
        return created;
    }

private:
    // The instances found or made so far, one per scene.
    static std::vector<Ref<T>>& Known() {
        static std::vector<Ref<T>> known;
        return known;
    }
};

}  // namespace Engine
