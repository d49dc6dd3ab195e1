#pragma once
// A label that pops when its text changes (the level number going up): the
// text grows by `pop` and settles back with a little bounce. Put beside the
// UiText; whoever writes the text needs to know nothing of it.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/tweening/tween.hpp"

namespace Engine {
class UiText;
}

namespace Quorvale::Game::Feedback {

class TextPop final : public Engine::Component {
public:
    // Designer-set.
    float pop = 0.4f;
    float duration = 0.45f;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

private:
    // The label beside this component: the first live UiText, looked up
    // again once the one found is gone.
    Engine::UiText* Label();

    Engine::Ref<Engine::UiText> _label;
    std::string _shown;
    float _restSize = 0.0f;
    Engine::Tween _tween;
};

}  // namespace Quorvale::Game::Feedback
