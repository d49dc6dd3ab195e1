/*
 * Flips the stored mute setting, applies it to the audio engine and keeps the label in step. The
 * label depends on the stored value alone, so ShowState reads it back instead of being passed a
 * state.
 */
#include "game/feedback/mute_toggle.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "game/feedback/game_sounds.hpp"
#include "game/feedback/sound_settings.hpp"

namespace Quorvale::Game::Feedback {

void MuteToggle::Toggle() {
    const bool muted = !SoundMuted.Value();
    SoundMuted.SetValue(muted);
    Engine::Audio::SetMuted(muted);
    // Only unmuting clicks, and only after SetMuted has let sound through again, so the click can
    // be heard.
    if (!muted) {
        Engine::Audio::Play(Sounds::Button);
    }
    ShowState();
}

// Refreshes the label at each showing, as its authored text may not match the setting kept from an
// earlier run.
void MuteToggle::OnEnable() {
    ShowState();
}

void MuteToggle::ShowState() {
    if (Engine::UiText* text = label.Get()) {
        text->text = SoundMuted.Value() ? offText : onText;
    }
}

// The switch's UI button names this operation and the switch as its target.
ENGINE_STARTUP_HOOK(RegisterMuteToggleActions) {
    Engine::UiActions::RegisterMethod<MuteToggle>("ToggleSound", &MuteToggle::Toggle);
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::MuteToggle,
                          field("label", &Quorvale::Game::Feedback::MuteToggle::label),
                          field("onText", &Quorvale::Game::Feedback::MuteToggle::onText),
                          field("offText", &Quorvale::Game::Feedback::MuteToggle::offText));
