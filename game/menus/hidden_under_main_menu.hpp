#pragma once
// Hides a HUD object while the main menu is shown: the main menu's title
// covers the top of the screen, where the HUD's toy counter sits, and the
// count means nothing before the level is played. Shown again from the
// frame the main menu is hidden.
//
//   {"$type": "HiddenUnderMainMenu", "target": {"$ref": "toyBadge"}}

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace Quorvale::Game::Menus {

class HiddenUnderMainMenu final : public Engine::Component {
public:
    // Designer-set: the object hidden; not this object or one above it.
    Engine::Ref<Engine::SceneObject> target;

protected:
    void Update() override;
};

}  // namespace Quorvale::Game::Menus
