#pragma once
// The error of the data layer: a file that cannot be read, refused with the
// file's name and the place in it (a JSON pointer such as
// /objects/3/components/1/upSpeed). Loaders that the engine calls log it;
// loads asked for by code raise it to the caller.

#include <stdexcept>
#include <string>

namespace Engine {

class DataError : public std::runtime_error {
public:
    // `file` relative to the assets folder (or as given), `pointer` empty for
    // the whole file.
    DataError(std::string file, std::string pointer, std::string reason);

    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    // The reason alone, without file and place.
    const std::string& Reason() const { return _reason; }

private:
    std::string _file;
    std::string _pointer;
    std::string _reason;
};

}  // namespace Engine
