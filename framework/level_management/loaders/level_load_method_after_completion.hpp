#pragma once
// How a loader chooses the next level once a level is done.

#include <cstdint>

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

enum class LevelLoadMethodAfterCompletion : std::int32_t {
    // Always the following level in database order, the first after the last.
    Linear = 0,
    // In database order until the last level has once been completed with a
    // success, then a random level other than the current one.
    Randomized = 1,
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
