#pragma once
// The executable's messages to the person running it: one line on stderr.

#include <cstdio>
#include <string>

namespace Claw {

inline void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stderr);
}

}  // namespace Claw
