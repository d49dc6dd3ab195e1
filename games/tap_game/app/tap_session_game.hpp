#pragma once
// The tap game's side of the session (app/session/session_game.hpp): its
// events for the trace, the live state of its flow as the shown screen
// (OverState ends the round, lost), and the jumper's score. Every round is
// the level "Round".

#include "app/session/session_game.hpp"

namespace TapGame {

class TapSessionGame final : public Claw::SessionGame {
public:
    Claw::EventMeaning Meaning(const Claw::EmittedEvent& event) const override;
    std::optional<Claw::ShownScreen> Shown() const override;
    std::string LevelName() const override { return "Round"; }
    int Score() const override;
};

}  // namespace TapGame
