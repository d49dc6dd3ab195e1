#include "engine/runtime/cache_folder.hpp"

#include <cstdlib>
#include <utility>

namespace Engine {

namespace {

std::string& CacheFolderSetting() {
    static std::string folder = [] {
        if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
            return std::string(xdg) + "/claw";
        }
        if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
            return std::string(home) + "/.cache/claw";
        }
        return std::string();
    }();
    return folder;
}

}  // namespace

std::string CacheFolder() {
    return CacheFolderSetting();
}

void SetCacheFolder(std::string folder) {
    CacheFolderSetting() = std::move(folder);
}

}  // namespace Engine
