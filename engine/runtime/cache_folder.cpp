/*
 * Works out the cache folder anew at each call; a folder that was set goes before the environment.
 */
#include "engine/runtime/cache_folder.hpp"

#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/runtime/application.hpp"

namespace Engine {

namespace {

// Set by SetCacheFolder; until then the folder follows the application name.
std::optional<std::string>& CacheFolderSetting() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

std::string CacheFolder() {
    // Tests whether a folder was set, not whether it has text, so an empty one is returned as it
    // is.
    if (const auto& set = CacheFolderSetting()) {
        return *set;
    }
    // A relative path counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/" + Application::Name();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache/" + Application::Name();
    }
    return std::string();
}

void SetCacheFolder(std::string folder) {
    CacheFolderSetting() = std::move(folder);
}

}  // namespace Engine
