/*
 * Formats the level name with fmt, without any range check on the index.
 */
#include "framework/level_management/level_name.hpp"

#include <fmt/format.h>

namespace Quorvale::Ostrel::Common::Utility::Utils {

std::string GetLevelName(int levelIndex) {
    return fmt::format("Level_{0}", levelIndex);
}

}  // namespace Quorvale::Ostrel::Common::Utility::Utils
