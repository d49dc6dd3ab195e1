#pragma once
// The resident memory of this process, for watching a long run's growth.

#include <optional>

namespace Claw {

// Kilobytes of this process's memory held in RAM now (not the peak), read
// from /proc/self/statm; none where that file cannot be read.
std::optional<long long> ResidentKilobytes();

}  // namespace Claw
