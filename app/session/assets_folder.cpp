/*
 * Finds the folder a run reads its assets from and checks that a folder can take the files a run
 * writes. The search only looks at the disk and returns an empty path when nothing fits. The check
 * changes the disk: it may create the folder, and it writes a small probe file there and then
 * removes it.
 */
#include "app/session/assets_folder.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "app/session/build_list.hpp"

namespace Claw {

namespace fs = std::filesystem;

fs::path FindAssets(const std::string& requested, const fs::path& executable) {
    // An explicit folder is returned unchecked, so a wrong one is refused by name later instead of
    // being passed over for a candidate.
    if (!requested.empty()) {
        return requested;
    }
    std::vector<fs::path> candidates;
#ifdef CLAW_ASSETS_DIR
    candidates.emplace_back(CLAW_ASSETS_DIR);
#endif
    if (!executable.empty()) {
        candidates.push_back(executable.parent_path() / "assets");
    }
    candidates.emplace_back("assets");
    std::error_code ec;
    for (const auto& folder : candidates) {
        if (fs::is_regular_file(folder / BuildListPath, ec)) {
            return folder;
        }
    }
    return {};
}

bool CheckWritableFolder(const fs::path& folder, std::string& error) {
    std::error_code created;
    fs::create_directories(folder, created);
    std::error_code ec;
    // The folder's presence decides, not the result of creating it, so one that already existed
    // passes.
    if (!fs::is_directory(folder, ec)) {
        // The system's reason, as the other files' messages give it.
        const std::error_code& why = created ? created : ec;
        error = fmt::format("the folder \"{0}\" cannot be created{1}", folder.string(),
                            why ? ": " + why.message() : std::string());
        return false;
    }
    const fs::path probe = folder / ".claw-write-check";
    {
        errno = 0;
        std::FILE* out = std::fopen(probe.c_str(), "w");
        bool written = out != nullptr && std::fputs("ok", out) >= 0;
        int reason = errno;
        // Closing flushes the buffered text, so a full disk may show only here. An earlier failure
        // keeps its own reason.
        if (out != nullptr && std::fclose(out) != 0 && written) {
            written = false;
            reason = errno;
        }
        if (!written) {
            error = fmt::format(
                "the folder \"{0}\" cannot be written{1}", folder.string(),
                reason != 0 ? std::string(": ") + std::strerror(reason) : std::string());
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

}  // namespace Claw
