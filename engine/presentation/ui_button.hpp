#pragma once
// A button over its element's rect. A press and a release of the primary
// pointer both inside it make a click, which runs the bound operation: the
// action `action` (UiActions::Register), or, with `target` set, the method
// `action` of a component of the target object (UiActions::RegisterMethod).
// Listeners added in code run too. Inactive, hidden or non-interactable
// buttons take no clicks; the topmost button under the pointer wins.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {

class SceneObject;

class UiButton final : public Component {
public:
    UiButton();

    std::string action;
    Ref<SceneObject> target;
    bool interactable = true;

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Runs the bound operation and the listeners, as a click does.
    void Click();
    // Under the pointer and able to take it now.
    bool CanTakePointer() const;

    // The topmost button that can take the pointer at a screen position.
    static UiButton* At(Vec2 screenPosition);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::function<void()>> _listeners;
};

}  // namespace Engine
