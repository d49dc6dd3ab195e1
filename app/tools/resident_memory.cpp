/*
 * Reads the process's resident page count from the Linux proc file system and converts it to
 * kilobytes.
 */
#include "app/tools/resident_memory.hpp"

#include <unistd.h>

#include <cstdio>

namespace Claw {

std::optional<long long> ResidentKilobytes() {
    // "size resident shared text lib data dt", in pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return std::nullopt;
    }
    long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    if (!read) {
        return std::nullopt;
    }
    // The page size varies between systems, so it is asked for: 2560 pages of 4096 bytes give
    // 10240 kilobytes.
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? std::optional<long long>(resident * page / 1024) : std::nullopt;
}

}  // namespace Claw
