#pragma once
// Hands the view between the level's two virtual cameras: the first call
// after creation gives it to vcam2 (the finish), the next back to vcam1.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/presentation/virtual_camera.hpp"

namespace Quorvale::Game {

class CameraSwitcher final : public Engine::Component {
public:
    CameraSwitcher() { _wantsUpdate = false; }

    // Designer-set.
    Engine::Ref<Engine::VirtualCamera> vcam1;
    Engine::Ref<Engine::VirtualCamera> vcam2;

    void SwitchPriority();

private:
    bool _camera1Active = true;
};

}  // namespace Quorvale::Game
