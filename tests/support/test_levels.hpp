#pragma once
// A copy of the shipped assets in DIR/assets whose level list (the level
// database and the build list) is the given levels of tests/data/claw_levels,
// in that order: a run of it plays exactly those levels.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

inline std::filesystem::path CopyAssetsWithTestLevels(const std::filesystem::path& dir,
                                                      const std::vector<std::string>& levels) {
    namespace fs = std::filesystem;
    const fs::path assets = dir / "assets";
    fs::copy(fs::path(CLAW_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    nlohmann::json database = {{"$type", "SceneLevelDatabase"},
                               {"levels", nlohmann::json::array()}};
    nlohmann::json buildList = {{"scenes", {"scenes/splash.json", "scenes/game.json"}}};
    for (const std::string& level : levels) {
        fs::copy_file(fs::path(CLAW_SOURCE_DIR) / "tests/data/claw_levels" / level,
                      assets / "levels" / level, fs::copy_options::overwrite_existing);
        database["levels"].push_back("levels/" + level);
        buildList["scenes"].push_back("levels/" + level);
    }
    std::ofstream(assets / "modules/level_database.json") << database.dump(2);
    std::ofstream(assets / "build_list.json") << buildList.dump(2);
    return assets;
}
