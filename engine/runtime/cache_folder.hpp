#pragma once
// Where the engine keeps what it makes once and reads back on later starts
// (baked font atlases, synthesised sounds, linked shader programs): $XDG_CACHE_HOME/<name>, else
// ~/.cache/<name>, with the application's name (Application::Name); empty
// (no caching) when neither is set. Tests and tools may point it elsewhere,
// or turn caching off with an empty path. Whatever is
// kept there can be made again: a missing, damaged or unwritable cache only
// costs time.

#include <string>

namespace Engine {

std::string CacheFolder();
void SetCacheFolder(std::string folder);

}  // namespace Engine
