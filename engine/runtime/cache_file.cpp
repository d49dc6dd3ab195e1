/*
 * Writes a cache file by way of a temporary one, which is removed again on any failure after its
 * opening.
 */
#include "engine/runtime/cache_file.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace Engine {

bool WriteCacheFile(const std::string& path, std::initializer_list<std::string_view> parts) {
    std::error_code ec;
    const std::filesystem::path target(path);
    // The error is not looked at: without the folder, the open below fails.
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = fmt::format(
        "{0}.{1}.{2:08x}.tmp", path, static_cast<long>(::getpid()), std::random_device{}());
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = true;
    for (std::string_view part : parts) {
        // One short write skips the remaining parts; an empty part, whose data may be null, counts
        // as written.
        written = written &&
                  (part.empty() || std::fwrite(part.data(), 1, part.size(), out) == part.size());
    }
    // Closing flushes buffered bytes, so a full disk may show only here.
    if (std::fclose(out) != 0 || !written) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace Engine
