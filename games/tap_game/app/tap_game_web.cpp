// The tap game on a browser page (games/tap_game/web/index.html), on the
// same game session and page loop as the claw's. The page passes "--trace"
// when its address asks for one (?trace), for the browser test.

#include <memory>
#include <string_view>

#include "app/web/web_game.hpp"
#include "games/tap_game/app/tap_session_game.hpp"

int main(int argc, char** argv) {
    Claw::WebGameOptions options;
    options.applicationName = "tap_game";
    options.game = std::make_shared<TapGame::TapSessionGame>();
    for (int i = 1; i < argc; ++i) {
        options.trace = options.trace || std::string_view(argv[i]) == "--trace";
    }
    return Claw::StartWebGame(options);
}
