/*
 * Compares the text of each visible label, in the loaded scenes and the persistent one, with the
 * copy kept under its object's instance id, passes differences to the callback, then drops the
 * entries whose object is gone.
 */
#include "app/tools/ui_text_watch.hpp"

#include <vector>

#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Claw {

void UiTextWatch::AfterFrame() {
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* object : scene->Objects()) {
            auto* label = object->GetComponent<Engine::UiText>();
            if (label == nullptr) {
                continue;
            }
            // The element is optional: without one, the label's own state decides.
            auto* element = object->GetComponent<Engine::UiElement>();
            const bool visible =
                label->IsActiveAndEnabled() && (element == nullptr || element->IsDrawn());
            // Skipped before the map is touched, so changes made while hidden collapse: "5" shown,
            // then "6" and "7" set while hidden, gives one call with "7" at the next showing.
            if (!visible) {
                continue;
            }
            // A label's first text counts as a change unless it shows nothing.
            auto [at, added] = _texts.try_emplace(object->InstanceId());
            WatchedLabel& watched = at->second;
            if (added) {
                watched.object = Engine::Ref<Engine::SceneObject>(object);
            }
            if (watched.text != label->text) {
                // Stored even when no callback is set, so one assigned later hears only of later
                // changes.
                watched.text = label->text;
                if (onUiText) {
                    onUiText(object->Name(), label->text);
                }
            }
        }
    }
    // Instance ids are never reused: a destroyed label's entry is never read again.
    std::erase_if(_texts, [](const auto& entry) { return !entry.second.object; });
}

}  // namespace Claw
