#pragma once
// Where the virtual level index starts when the program starts.

#include <cstdint>

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

enum class VirtualLevelIndexPersistence : std::int32_t {
    // From -1 at every start of the program.
    Volatile = 0,
    // From the stored virtual index of the last level completed with a success.
    Persistent = 1,
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
