/*
 * Joins the starting pointer and the steps entered since into one JSON pointer, which Fail throws
 * with the file and reason.
 */
#include "engine/data/read_context.hpp"

#include "engine/data/data_error.hpp"

namespace Engine {

std::string ReadContext::Pointer() const {
    std::string p = _pointer;
    for (const Step& step : _steps) {
        p.push_back('/');
        // Only an index has a null key; Segment stores "" for an empty one. From "/a", key "b/c"
        // then index 2 give "/a/b~1c/2".
        if (step.key == nullptr) {
            p += std::to_string(step.sizeOrIndex);
            continue;
        }
        for (char c : std::string_view(step.key, step.sizeOrIndex)) {
            // RFC 6901: '~' is written "~0" and '/' "~1".
            if (c == '~') {
                p += "~0";
            } else if (c == '/') {
                p += "~1";
            } else {
                p.push_back(c);
            }
        }
    }
    return p;
}

void ReadContext::Fail(std::string_view reason) const {
    throw DataError(_file, Pointer(), std::string(reason));
}

// Uses `pointer` as given, without adding the current steps.
void ReadContext::FailAt(const std::string& pointer, std::string_view reason) const {
    throw DataError(_file, pointer, std::string(reason));
}

}  // namespace Engine
