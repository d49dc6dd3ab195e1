#pragma once
// The name of a level as analytics and events report it: "Level_{index}",
// with the database index itself (not index + 1) in plain decimal, so
// Level_0, Level_12 and Level_-1.

#include <string>

namespace Quorvale::Ostrel::Common::Utility::Utils {

std::string GetLevelName(int levelIndex);

}  // namespace Quorvale::Ostrel::Common::Utility::Utils
