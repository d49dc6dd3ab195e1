/*
 * Checks the output folder when the session opens, then draws and saves each frame whose number is
 * divisible by _every.
 */
#include "app/tools/screenshots.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "app/session/assets_folder.hpp"
#include "app/session/game_session.hpp"
#include "engine/render/rendering.hpp"

namespace Claw {

void Screenshots::SessionOpening(GameSession& session) {
    _session = &session;
    std::string error;
    if (!CheckWritableFolder(_folder, error)) {
        session.Fail(2, fmt::format("--screenshot-dir: {0}.", error));
    }
}

void Screenshots::FrameEnded(long long frame) {
    if (frame % _every != 0) {
        return;
    }
    // Five digits is a minimum width: frame 123456 becomes frame_123456.png, which no longer sorts
    // by name after the shorter ones.
    const std::string path =
        (std::filesystem::path(_folder) / fmt::format("frame_{0:05d}.png", frame)).string();
    // This reason stands when DrawNow fails, because WriteFramePng is then not called.
    std::string why = "the frame cannot be drawn";
    if (!Engine::Rendering::DrawNow() || !Engine::Rendering::WriteFramePng(path, why)) {
        _session->Fail(1, fmt::format("the screenshot \"{0}\" cannot be written: {1}.", path, why));
    }
}

}  // namespace Claw
