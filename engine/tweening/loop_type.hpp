#pragma once
// How a looping tween starts each new cycle.

namespace Engine {

enum class LoopType : int {
    Restart = 0,  // every cycle runs from the start values to the end values
    Yoyo = 1,     // cycles alternate forwards and backwards
};

}  // namespace Engine
