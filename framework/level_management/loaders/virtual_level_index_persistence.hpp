#pragma once
// Where the virtual level index starts when the program starts.

#include <cstdint>
#include <string_view>

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

enum class VirtualLevelIndexPersistence : std::int32_t {
    // From -1 at every start of the program.
    Volatile = 0,
    // From the stored virtual index of the last level completed with a success.
    Persistent = 1,
};

// The member's name, as log lines and authored data show it.
constexpr std::string_view EnumMemberName(VirtualLevelIndexPersistence value) {
    switch (value) {
        case VirtualLevelIndexPersistence::Volatile:
            return "Volatile";
        case VirtualLevelIndexPersistence::Persistent:
            return "Persistent";
    }
    return {};
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
