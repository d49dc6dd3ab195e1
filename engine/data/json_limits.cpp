/*
 * Guards authored JSON against excessive nesting and finds the place where a parse failed.
 * CheckNesting walks a document that is already parsed, while LocateParseStop parses the raw text
 * again through PointerTracker, which builds no document and only keeps a stack of the open
 * objects and arrays. When the parser reports an error, that stack is turned into a JSON pointer.
 */
#include "engine/data/json_limits.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace Engine::detail {

namespace {

using nlohmann::json;

// Depth-first, entering only objects and arrays; the recursion stops at the
// limit, so it never goes deeper than the limit itself.
void CheckNestingFrom(const json& value, int depth, ReadContext& context) {
    // Tested before descending: level 256 passes, and a container at level 257 fails here before
    // its children are looked at.
    if (depth > kMaxJsonNesting) {
        context.Fail(fmt::format("the data nests deeper than {0} levels", kMaxJsonNesting));
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Scalars add no level, so they are skipped without a call.
            if (value[i].is_structured()) {
                ReadContext::Segment at(context, i);
                CheckNestingFrom(value[i], depth + 1, context);
            }
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it->is_structured()) {
                ReadContext::Segment at(context, it.key());
                CheckNestingFrom(*it, depth + 1, context);
            }
        }
    }
}

// Follows the parser's events to know the pointer of the value being read,
// and stops at the first error.
class PointerTracker final : public json::json_sax_t {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(json::number_integer_t) override { return Value(); }
    bool number_unsigned(json::number_unsigned_t) override { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) override { return Value(); }
    bool string(json::string_t&) override { return Value(); }
    bool binary(json::binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Enter(false); }
    bool key(json::string_t& name) override {
        // The name stays until the next key arrives, so an error just after a member's value still
        // points at that member.
        _frames.back().key = name;
        return true;
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(true); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception&) override {
        stop.token = token;
        json::json_pointer pointer;
        for (const Frame& frame : _frames) {
            // Appending to a json_pointer takes raw names and to_string() escapes them: a member
            // "a/b" comes out as "/a~1b".
            pointer = frame.isArray ? pointer / frame.next : pointer / frame.key;
        }
        stop.pointer = pointer.to_string();
        return false;
    }

    ParseStop stop;

private:
    struct Frame {
        bool isArray = false;
        std::size_t next = 0;  // arrays: the index of the element being read
        std::string key;       // objects: the member being read
    };
    bool Value() {
        // Only arrays count finished values. In {"a":[1,2,1e999]} two elements have finished when
        // the third overflows, so next is 2 and the pointer is "/a/2".
        if (!_frames.empty() && _frames.back().isArray) {
            ++_frames.back().next;
        }
        return true;
    }
    bool Enter(bool isArray) {
        _frames.push_back({isArray, 0, {}});
        return true;
    }
    bool Leave() {
        _frames.pop_back();
        // A closed container is itself a finished value of its parent, so the parent's index moves
        // on only now, not in Enter().
        return Value();
    }

    std::vector<Frame> _frames;
};

}  // namespace

void CheckNesting(const json& document, ReadContext& context) {
    if (document.is_structured()) {
        CheckNestingFrom(document, 1, context);
    }
}

ParseStop LocateParseStop(std::string_view text) {
    PointerTracker tracker;
    // The flags demand that the whole text is consumed and let comments through. Without an error
    // the returned stop stays empty.
    json::sax_parse(text, &tracker, json::input_format_t::json, true, true);
    return tracker.stop;
}

}  // namespace Engine::detail
