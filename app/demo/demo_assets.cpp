/*
 * Picks the folder the demo reads its files from, taking the first candidate that holds the demo
 * scene.
 */
#include "app/demo/demo_assets.hpp"

#include <system_error>
#include <vector>

namespace Demo {

namespace {
bool HoldsScene(const std::filesystem::path& folder) {
    std::error_code error;
    // With the error_code overload an unreadable path gives false instead of an exception.
    return std::filesystem::is_regular_file(folder / ScenePath, error);
}
}  // namespace

std::filesystem::path FindAssets(const std::string& requested,
                                 const std::filesystem::path& executable) {
    // Returned unchecked, so the caller must test it for the scene.
    if (!requested.empty()) {
        return requested;
    }
    std::vector<std::filesystem::path> candidates;
#ifdef CLAW_DEMO_ASSETS_DIR
    candidates.emplace_back(CLAW_DEMO_ASSETS_DIR);
#endif
    if (!executable.empty()) {
        candidates.push_back(executable.parent_path() / "assets");
    }
    candidates.emplace_back("assets");
    for (const auto& folder : candidates) {
        if (HoldsScene(folder)) {
            return folder;
        }
    }
    return {};
}

}  // namespace Demo
