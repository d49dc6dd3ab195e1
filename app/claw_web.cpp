// The claw game in a browser page (web/index.html). The page passes
// "--trace" when its address asks for one (?trace), for the browser tests.

#include <string_view>

#include "app/web/web_game.hpp"

int main(int argc, char** argv) {
    Claw::WebGameOptions options;
    for (int i = 1; i < argc; ++i) {
        options.trace = options.trace || std::string_view(argv[i]) == "--trace";
    }
    return Claw::StartWebGame(options);
}
