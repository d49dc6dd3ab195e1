#include "app/session/build_list.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "engine/data/data_error.hpp"
#include "engine/data/field_codec.hpp"
#include "engine/data/resources.hpp"

namespace Claw {

namespace {

using nlohmann::json;

// Whether the object entries (their children and the templates they place)
// hold a component of the type. Templates are read once each, so a template
// that places itself ends the walk; its load names that fault.
bool PlacesComponent(const json& entries, std::string_view type, std::set<std::string>& seen) {
    if (!entries.is_array()) {
        return false;
    }
    for (const json& entry : entries) {
        if (!entry.is_object()) {
            continue;
        }
        if (const auto components = entry.find("components");
            components != entry.end() && components->is_array()) {
            for (const json& component : *components) {
                if (component.is_object() && component.value("$type", json()) == type) {
                    return true;
                }
            }
        }
        if (const auto children = entry.find("children");
            children != entry.end() && PlacesComponent(*children, type, seen)) {
            return true;
        }
        if (const auto placed = entry.find("template");
            placed != entry.end() && placed->is_string() &&
            seen.insert(placed->get<std::string>()).second &&
            PlacesComponent(json::array({Engine::Resources::ReadJson(placed->get<std::string>())}),
                            type, seen)) {
            return true;
        }
    }
    return false;
}

// The splash scene is the one whose controller plays the logo and then
// loads the game scene; a first scene without it would start the game with
// no splash and leave build index 1 to whatever comes next. A scene that
// cannot be read is left to its load, which names the file and the place.
bool IsSplashScene(const std::string& path) {
    try {
        std::set<std::string> seen;
        return PlacesComponent(Engine::Resources::ReadJson(path).value("objects", json()),
                               "SplashScreenController", seen);
    } catch (const Engine::DataError&) {
        return true;
    }
}

}  // namespace

std::vector<std::string> ReadBuildList() {
    const json list = Engine::Resources::ReadJson(BuildListPath);
    if (!list.is_object() || !list.contains("scenes")) {
        throw Engine::DataError(
            BuildListPath, "",
            "expected an object with a \"scenes\" list, got " + Engine::detail::DescribeJson(list));
    }
    const auto& scenes = list["scenes"];
    if (!scenes.is_array()) {
        throw Engine::DataError(
            BuildListPath, "/scenes",
            "expected a list of scene paths, got " + Engine::detail::DescribeJson(scenes));
    }
    if (scenes.size() < 2) {
        throw Engine::DataError(BuildListPath, "/scenes",
                                "the list needs the splash scene and the game scene first");
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string pointer = fmt::format("/scenes/{0}", i);
        if (!scenes[i].is_string()) {
            throw Engine::DataError(
                BuildListPath, pointer,
                "expected the path of a scene, got " + Engine::detail::DescribeJson(scenes[i]));
        }
        const std::string path = scenes[i].get<std::string>();
        // A path that leaves the assets folder is refused here, where it is
        // written, with the reason.
        try {
            Engine::Resources::Resolve(path);
        } catch (const Engine::DataError& e) {
            throw Engine::DataError(BuildListPath, pointer,
                                    fmt::format("\"{0}\": {1}", path, e.Reason()));
        }
        if (!Engine::Resources::Exists(path)) {
            throw Engine::DataError(BuildListPath, pointer,
                                    fmt::format("the scene \"{0}\" does not exist", path));
        }
        if (i == 0 && !IsSplashScene(path)) {
            throw Engine::DataError(
                BuildListPath, pointer,
                fmt::format("the first scene \"{0}\" is not a splash scene (it holds no "
                            "SplashScreenController)",
                            path));
        }
        paths.push_back(path);
    }
    return paths;
}

}  // namespace Claw
