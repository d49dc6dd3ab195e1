#include "app/claw/bot_skill.hpp"

namespace Claw {

const std::vector<NamedBotSkill>& NamedBotSkills() {
    // Calibrated on the shipped levels (claw --report): the sharp player
    // wins every level; the casual one loses more and more runs as the
    // levels go on, more of them to obstacles than to an empty cart; the
    // clumsy one loses most.
    static const std::vector<NamedBotSkill> skills = {
        {"sharp",
         {.reactionDelay = 0.1f, .aimNoise = 0.3f, .motionMisjudge = 0.05f, .clearance = 0.5f}},
        {"casual",
         {.reactionDelay = 0.3f,
          .aimNoise = 0.9f,
          .motionMisjudge = 1.0f,
          .holdOverrun = 0.6f,
          .lateRelease = 0.35f,
          .clearance = 0.2f}},
        {"clumsy",
         {.reactionDelay = 0.5f,
          .aimNoise = 1.8f,
          .motionMisjudge = 2.0f,
          .holdOverrun = 1.2f,
          .lateRelease = 0.8f,
          .clearance = 0.0f}},
    };
    return skills;
}

const BotSkill* FindBotSkill(std::string_view name) {
    for (const NamedBotSkill& named : NamedBotSkills()) {
        if (named.name == name) {
            return &named.skill;
        }
    }
    return nullptr;
}

}  // namespace Claw
