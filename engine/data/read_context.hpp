#pragma once
// Where a read is: the file, the JSON pointer of the value being read, and
// the scope that scene-local references resolve in. Field readers report
// errors through Fail so that every message names the file and the place.
//
// The place is kept as the list of keys and indices entered, and written out
// as a pointer only when asked for (an error, a reference to resolve later):
// a read that succeeds builds no text for it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ReferenceScope;

class ReadContext {
public:
    explicit ReadContext(std::string file, ReferenceScope* scope = nullptr)
        : _file(std::move(file)), _scope(scope) {}
    // Starts at a place found earlier (a JSON pointer).
    ReadContext(std::string file, std::string pointer)
        : _file(std::move(file)), _pointer(std::move(pointer)), _scope(nullptr) {}

    const std::string& File() const { return _file; }
    // RFC 6901 pointer of the current value ("" for the whole document).
    std::string Pointer() const;
    ReferenceScope* Scope() const { return _scope; }
    void SetScope(ReferenceScope* scope) { _scope = scope; }

    // Raises a DataError at the current place (or at `pointer` when given).
    [[noreturn]] void Fail(std::string_view reason) const;
    [[noreturn]] void FailAt(const std::string& pointer, std::string_view reason) const;

    // Enters an object member or array element for its lifetime; the key
    // must outlive the segment (a key of the document read, a literal).
    // Defined here, so that the readers' many entries and exits are inlined.
    class Segment {
    public:
        Segment(ReadContext& context, std::string_view key) : _context(context) {
            context.Enter({key.data() != nullptr ? key.data() : "", key.size()});
        }
        Segment(ReadContext& context, std::size_t index) : _context(context) {
            context.Enter({nullptr, index});
        }
        ~Segment() { _context._steps.pop_back(); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

    private:
        ReadContext& _context;
    };

private:
    // A member's key, or an element's index when `key` is null.
    struct Step {
        const char* key;
        std::size_t sizeOrIndex;
    };

    void Enter(Step step) {
        if (_steps.empty()) {
            _steps.reserve(16);
        }
        _steps.push_back(step);
    }

    std::string _file;
    std::string _pointer;  // where the context started
    std::vector<Step> _steps;
    ReferenceScope* _scope;
};

}  // namespace Engine
