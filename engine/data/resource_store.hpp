#pragma once
// Engine-internal: the assets loaded so far, by normalised path. One per
// runtime (a runtime service), or one for the process when no runtime exists.

#include <map>
#include <memory>
#include <string>

#include "engine/core/asset.hpp"

namespace Engine {

class ResourceStore {
public:
    Asset* Find(const std::string& path) const {
        auto it = _assets.find(path);
        return it == _assets.end() ? nullptr : it->second.get();
    }
    Asset& Add(const std::string& path, std::unique_ptr<Asset> asset) {
        return *(_assets[path] = std::move(asset));
    }
    void Remove(const std::string& path) { _assets.erase(path); }
    std::size_t Size() const { return _assets.size(); }

    // The runtime's store, or the process's when no runtime exists.
    static ResourceStore& Current();

private:
    std::map<std::string, std::unique_ptr<Asset>> _assets;
};

}  // namespace Engine
