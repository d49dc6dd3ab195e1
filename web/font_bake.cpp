// Bakes the page's font into the engine's font atlas cache when the page is
// built, so that the page reads the bake at start instead of making it on
// the player's phone (the slowest step of the renderer's start there):
//
//   node claw_font_bake.js FONT CACHE_FOLDER

#include <cstdio>

#include "engine/render/font_atlas.hpp"
#include "engine/runtime/cache_folder.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: claw_font_bake FONT CACHE_FOLDER\n", stderr);
        return 2;
    }
    Engine::SetCacheFolder(argv[2]);
    Engine::Render::FontAtlas atlas;
    return atlas.Load(argv[1]) ? 0 : 1;
}
