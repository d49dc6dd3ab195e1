#include "game/core/button_release.hpp"

#include "engine/presentation/ui_button.hpp"
#include "engine/runtime/input.hpp"

namespace Quorvale::Game::Core {

// Tests only the pointer's current position, so call it in the frame of the release.
bool ReleaseBelongsToAButton() {
    return Engine::UiButton::At(Engine::Input::PointerPosition()) != nullptr;
}

}  // namespace Quorvale::Game::Core
