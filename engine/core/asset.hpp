#pragma once
// Base of data assets: authored data that lives outside scenes, such as the
// framework's modules. The resource store owns assets.

#include "engine/core/object.hpp"

namespace Engine {

class Asset : public Object {
public:
    using Object::Object;
    // Path of the file the asset was read from, relative to the assets folder;
    // empty for assets made in code.
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

}  // namespace Engine
