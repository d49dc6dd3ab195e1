#include "app/tools/resident_memory.hpp"

#include <unistd.h>

#include <fstream>

namespace Claw {

std::optional<long long> ResidentKilobytes() {
    // "size resident shared text lib data dt", in pages.
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) {
        return std::nullopt;
    }
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? std::optional<long long>(resident * page / 1024) : std::nullopt;
}

}  // namespace Claw
