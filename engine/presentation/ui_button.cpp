#include "engine/presentation/ui_button.hpp"

#include <fmt/format.h>

#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/presentation/detail/ui_layout.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/presentation/ui_draw_list.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/service_system.hpp"

namespace Engine {

UiButton::UiButton() {
    _wantsUpdate = false;
}

void UiButton::Click() {
    // The bound operation may destroy this button, for example by closing its menu; `self` is how
    // the loop below notices.
    const Ref<UiButton> self(this);
    if (!action.empty()) {
        if (SceneObject* t = target.Get()) {
            UiActions::InvokeOn(*t, action);
        } else if (target.WasSet()) {
            // A target that was set and has since gone must not fall through to a free action that
            // happens to share the name.
            Log::Error(fmt::format("UI button \"{0}\": its target is gone.", Owner().Name()));
        } else {
            UiActions::Invoke(action);
        }
    }
    // Listeners may destroy the button: walk a copy, stop once it is gone.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) {
        if (!self) {
            break;
        }
        detail::Lifecycle::Guarded(listener);
    }
}

bool UiButton::CanTakePointer() const {
    return IsActiveAndEnabled() && interactable && detail::InteractableOf(Owner());
}

namespace {
// The buttons' list of UiButton::At, kept so that a press allocates nothing
// once it is large enough; a lookup made while one runs takes its own.
struct ButtonsAt {
    std::vector<UiButton*> list;
    bool inUse = false;
};
}  // namespace

UiButton* UiButton::At(Vec2 screenPosition) {
    ButtonsAt& kept = Runtime::Current().Service<ButtonsAt>();
    ButtonsAt own;
    ButtonsAt& use = kept.inUse ? own : kept;
    use.inUse = true;
    std::vector<UiButton*>& buttons = use.list;
    UiDrawList::ButtonsInto(buttons);
    UiButton* found = nullptr;
    for (auto it = buttons.rbegin(); it != buttons.rend() && found == nullptr; ++it) {
        UiButton* b = *it;
        if (b->CanTakePointer() && detail::ScreenRectOf(b->Owner()).Contains(screenPosition)) {
            found = b;
        }
    }
    use.inUse = false;
    return found;
}

void UiButton::OnEnable() {
    detail::LiveList<UiButton>::Add(*this);
    // The list of At made as buttons come up, with room for a screen's.
    Runtime::Current().Service<ButtonsAt>().list.reserve(64);
}
void UiButton::OnDisable() {
    detail::LiveList<UiButton>::Remove(*this);
}

namespace {
// The live buttons, and the one the pointer went down on.
struct UiInput {
    const detail::LiveList<UiButton>& buttons = detail::LiveList<UiButton>::Get();
    Ref<UiButton> pressed;
};

void UiInputPhase(UiInput& state) {
    if (state.buttons.items.empty()) {
        return;
    }
    const Vec2 position = Input::PointerPosition();
    if (Input::PointerPressed()) {
        state.pressed = UiButton::At(position);
    }
    if (Input::PointerReleased()) {
        UiButton* pressed = state.pressed.Get();
        state.pressed.Reset();
        if (pressed != nullptr && UiButton::At(position) == pressed) {
            pressed->Click();
        }
    }
}
const bool uiButtonsRegistered =
    RegisterServiceSystem<&UiInputPhase>(FramePhase::Presentation, 30, "ui input");
}  // namespace

}  // namespace Engine
