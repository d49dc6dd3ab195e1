#pragma once
// The tap game's events on the framework's event bus. Each is an empty
// record: what happened is its type (the trace writes its name).

namespace TapGame {

// The ready screen is up: a tap starts a round.
struct RoundReadyEvent {};
// A round's play begins.
struct RoundStartedEvent {};
// A block slid past the jumper: one point.
struct BlockPassedEvent {};
// The block caught the jumper on the ground: the round ends.
struct HitEvent {};

}  // namespace TapGame
