#pragma once
// Where a read is: the file, the JSON pointer of the value being read, and
// the scope that scene-local references resolve in. Field readers report
// errors through Fail so that every message names the file and the place.

#include <cstddef>
#include <string>
#include <string_view>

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
    const std::string& Pointer() const { return _pointer; }
    ReferenceScope* Scope() const { return _scope; }
    void SetScope(ReferenceScope* scope) { _scope = scope; }

    // Raises a DataError at the current place (or at `pointer` when given).
    [[noreturn]] void Fail(std::string_view reason) const;
    [[noreturn]] void FailAt(const std::string& pointer, std::string_view reason) const;

    // Enters an object member or array element for its lifetime.
    class Segment {
    public:
        Segment(ReadContext& context, std::string_view key);
        Segment(ReadContext& context, std::size_t index);
        ~Segment() { _context._pointer.resize(_length); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

    private:
        ReadContext& _context;
        std::size_t _length;
    };

private:
    std::string _file;
    std::string _pointer;
    ReferenceScope* _scope;
};

}  // namespace Engine
