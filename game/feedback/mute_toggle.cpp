#include "game/feedback/mute_toggle.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/runtime/input.hpp"
#include "game/feedback/game_sounds.hpp"
#include "game/feedback/sound_settings.hpp"

namespace Quorvale::Game::Feedback {

void MuteToggle::Toggle() {
    const bool muted = !SoundMuted.Value();
    SoundMuted.SetValue(muted);
    Engine::Audio::SetMuted(muted);
    if (!muted) {
        Engine::Audio::Play(Sounds::Button);
    }
    ShowState();
}

void MuteToggle::OnEnable() {
    ShowState();
}

void MuteToggle::Update() {
    if (!Engine::Input::PointerPressed()) {
        return;
    }
    const Engine::UiElement* element = GetComponent<Engine::UiElement>();
    if (element != nullptr && element->IsInteractable() &&
        element->ScreenRect().Contains(Engine::Input::PointerPosition())) {
        Toggle();
    }
}

void MuteToggle::ShowState() {
    if (Engine::UiText* text = label.Get()) {
        text->text = SoundMuted.Value() ? offText : onText;
    }
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::MuteToggle,
                          field("label", &Quorvale::Game::Feedback::MuteToggle::label),
                          field("onText", &Quorvale::Game::Feedback::MuteToggle::onText),
                          field("offText", &Quorvale::Game::Feedback::MuteToggle::offText));
