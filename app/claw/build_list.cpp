/*
 * Loads the build list, checks its entries in order and returns their paths in that same order,
 * raising an error at the first entry that does not fit.
 */
#include "app/claw/build_list.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/data/data_error.hpp"
#include "engine/data/resources.hpp"

namespace Claw {

std::vector<std::string> ReadBuildList() {
    const nlohmann::json list = Engine::Resources::ReadJson(BuildListPath);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        throw Engine::DataError(BuildListPath, "", "expected an object with a \"scenes\" list");
    }
    const auto& scenes = list["scenes"];
    // Indices 0 and 1 have fixed roles, so both must be there; a list without levels passes.
    if (scenes.size() < 2) {
        throw Engine::DataError(BuildListPath, "/scenes",
                                "the list needs the splash scene and the game scene first");
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // Names the place of the entry for both errors below: the third scene is "/scenes/2".
        const std::string pointer = fmt::format("/scenes/{0}", i);
        if (!scenes[i].is_string()) {
            throw Engine::DataError(BuildListPath, pointer, "expected the path of a scene");
        }
        const std::string path = scenes[i].get<std::string>();
        if (!Engine::Resources::Exists(path)) {
            throw Engine::DataError(BuildListPath, pointer,
                                    fmt::format("the scene \"{0}\" does not exist", path));
        }
        // Duplicates are kept, so positions match the file's.
        paths.push_back(path);
    }
    return paths;
}

}  // namespace Claw
