/*
 * Raises read errors with their file and place, and keeps the place current: each Segment appends
 * one step to the shared pointer text and its destructor cuts it off again.
 */
#include "engine/data/read_context.hpp"

#include "engine/data/data_error.hpp"

namespace Engine {

void ReadContext::Fail(std::string_view reason) const {
    throw DataError(_file, _pointer, std::string(reason));
}

void ReadContext::FailAt(const std::string& pointer, std::string_view reason) const {
    throw DataError(_file, pointer, std::string(reason));
}

// The length is taken before appending. Under "/objects", key "a/b" gives "/objects/a~1b";
// segments must end in reverse order of creation.
ReadContext::Segment::Segment(ReadContext& context, std::string_view key)
    : _context(context), _length(context._pointer.size()) {
    std::string& p = context._pointer;
    p.push_back('/');
    for (char c : key) {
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

ReadContext::Segment::Segment(ReadContext& context, std::size_t index)
    : _context(context), _length(context._pointer.size()) {
    context._pointer.push_back('/');
    context._pointer += std::to_string(index);
}

}  // namespace Engine
