#pragma once
// The moment of a component's life at which an InitActionComponent acts.

#include <cstdint>

namespace Quorvale::Ostrel::Common::Utility {

enum class ComponentInitEventType : std::int32_t {
    Created = 0,  // once, in its on-creation step
    Enabled = 1,  // each time it is enabled, the first time included
    Started = 2,  // once, in its on-start step, before its first frame
};

}  // namespace Quorvale::Ostrel::Common::Utility
