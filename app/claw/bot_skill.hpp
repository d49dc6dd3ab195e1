#pragma once
// How well the autoplay bot plays: the mistakes people make, each with its
// size, and the named skills the difficulty report plays at (docs/game.md
// says what each does).

#include <string>
#include <string_view>
#include <vector>

namespace Claw {

struct BotSkill {
    // Seconds between seeing a screen and pressing its button.
    float buttonDelay = 0.5f;
    // Seconds between deciding to press or let go in play and doing it.
    float reactionDelay = 0.0f;
    // Spread of the bot's aim, in world units (0: it sees exactly).
    float aimNoise = 0.0f;
    // How far off, in seconds, its sense of a moving obstacle's timing can
    // be: drawn afresh for each look, it makes the bot believe a barrier,
    // an arm or a gate is that much ahead of or behind where it really is.
    float motionMisjudge = 0.0f;
    // Up to this many seconds of holding on after a dive is done (a toy
    // grabbed, the bottom reached): the claw hangs low while the runner
    // carries it on, into whatever stands ahead.
    float holdOverrun = 0.0f;
    // Up to this many seconds more than the reaction delay before letting
    // go when it sees an obstacle coming during a dive.
    float lateRelease = 0.0f;
    // The room, in world units, it leaves between the claw and an obstacle
    // it means to pass: a careful player keeps well clear.
    float clearance = 0.5f;
};

struct NamedBotSkill {
    std::string name;
    BotSkill skill;
};

// Sharp, casual and clumsy, from the best player to the worst.
const std::vector<NamedBotSkill>& NamedBotSkills();
// The named skill, or null.
const BotSkill* FindBotSkill(std::string_view name);

}  // namespace Claw
