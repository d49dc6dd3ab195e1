#pragma once
// Live reload of authored files while the game runs: a tool checks that a
// changed scene file would load, and reads changed templates and data
// assets again in place, so that every reference to them stays valid. A bad
// file raises DataError naming the file and the place, and changes nothing.
//
//   Engine::Resources::Reload("templates/toys/bear.json");  // later instances use it
//   Engine::Resources::CheckScene("levels/level_01.json");  // then reload the level

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Scene;
}

namespace Engine::Resources {

// Builds the scene file as a load would, in a scene of its own that never
// joins the loaded scenes, and destroys everything before any callback.
void CheckScene(std::string_view path);

// Reads a loaded template or data asset again from its file. A template
// must still build on its own; its instances made before keep their
// contents. A data asset must keep its type and takes the fields the file
// gives (a field taken out of the file keeps its value until the next start).
void Reload(std::string_view path);

}  // namespace Engine::Resources

namespace Engine::detail {
// Runs `build` on a scene of its own inside one lifecycle batch, then
// destroys what it built before any component's first callback.
void BuildAndDiscard(const std::string& path, const std::function<void(Scene& scene)>& build);
}  // namespace Engine::detail
