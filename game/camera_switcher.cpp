/*
 * Swaps priorities 0 and 1 between two cameras, with a flag remembering which one holds 1.
 */
#include "game/camera_switcher.hpp"

#include "engine/data/type_registry.hpp"

namespace Quorvale::Game {

void CameraSwitcher::SwitchPriority() {
    // The flag still describes the state before this call: when true, vcam1 gets 0 and vcam2 gets
    // 1 - 0 = 1.
    const int first = _camera1Active ? 0 : 1;
    if (Engine::VirtualCamera* camera = vcam1.Get()) {
        camera->priority = first;
    }
    if (Engine::VirtualCamera* camera = vcam2.Get()) {
        camera->priority = 1 - first;
    }
    _camera1Active = !_camera1Active;
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::CameraSwitcher,
                          field("vcam1", &Quorvale::Game::CameraSwitcher::vcam1),
                          field("vcam2", &Quorvale::Game::CameraSwitcher::vcam2));
