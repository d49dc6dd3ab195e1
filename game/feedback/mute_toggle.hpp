#pragma once
// The sound switch on the main menu: a press on its rect mutes or unmutes
// the game and keeps the choice in the preferences (sound_settings.hpp); its
// label shows the state. It acts on the press: the main menu starts the
// level on the release of any tap, and by then it is hidden.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/presentation/ui_text.hpp"

namespace Quorvale::Game::Feedback {

class MuteToggle final : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UiText> label;
    std::string onText = "SOUND ON";
    std::string offText = "SOUND OFF";

    void Toggle();

protected:
    void OnEnable() override;

private:
    void ShowState();
};

}  // namespace Quorvale::Game::Feedback
