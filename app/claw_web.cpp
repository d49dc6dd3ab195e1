// The claw game in a browser page (web/index.html). The page passes
// "--trace" when its address asks for one (?trace), for the browser tests,
// and "--log LEVEL" for ?log=LEVEL (info or debug: more on the console).

#include <string_view>

#include "app/web/web_game.hpp"

int main(int argc, char** argv) {
    Claw::WebGameOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        options.trace = options.trace || argument == "--trace";
        if (argument == "--log" && i + 1 < argc) {
            const auto level = Engine::Log::LevelNamed(argv[++i]);
            if (level && *level <= Engine::Log::Level::Info) {
                options.consoleLevel = *level;
            }
        }
    }
    return Claw::StartWebGame(options);
}
