#pragma once
// How a loader chooses the next level once a level is done.

#include <cstdint>
#include <string_view>

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

enum class LevelLoadMethodAfterCompletion : std::int32_t {
    // Always the following level in database order, the first after the last.
    Linear = 0,
    // In database order until the last level has once been completed with a
    // success, then a random level other than the current one.
    Randomized = 1,
};

// The member's name, as log lines and authored data show it.
constexpr std::string_view EnumMemberName(LevelLoadMethodAfterCompletion value) {
    switch (value) {
        case LevelLoadMethodAfterCompletion::Linear:
            return "Linear";
        case LevelLoadMethodAfterCompletion::Randomized:
            return "Randomized";
    }
    return {};
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
