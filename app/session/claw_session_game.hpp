#pragma once
// The claw's side of the session: its events, the menu on top of its menu
// stack, its level's name and the toys in the basket (session_game.hpp).

#include "app/session/session_game.hpp"

namespace Claw {

class ClawSessionGame final : public SessionGame {
public:
    EventMeaning Meaning(const EmittedEvent& event) const override;
    std::optional<ShownScreen> Shown() const override;
    std::string LevelName() const override;
    int Score() const override;
};

}  // namespace Claw
