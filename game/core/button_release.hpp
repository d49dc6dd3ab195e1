#pragma once
// A release of the pointer over a UI button that takes it belongs to that
// button (the sound switch on the main menu, a screen's button): it is not
// also the tap that the main menu and the level's entry state wait for.

namespace Quorvale::Game::Core {

// Whether this frame's release is over a button that can take the pointer.
bool ReleaseBelongsToAButton();

}  // namespace Quorvale::Game::Core
