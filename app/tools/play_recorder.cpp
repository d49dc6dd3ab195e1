#include "app/tools/play_recorder.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "app/session/game_session.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/input.hpp"

namespace Claw {

namespace {

// The path as a shell reads it back, on one line: as it is when it holds
// only plain characters, else in $'...' quotes with line breaks, quotes
// and other control bytes escaped (a newline in the path would otherwise
// end the header's comment and leave the rest as a line the timeline
// refuses).
std::string ShellWord(const std::string& path) {
    const bool plain = !path.empty() && path.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_./-+,:@%=") == std::string::npos;
    if (plain) {
        return path;
    }
    std::string word = "$'";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            word += '\\';
            word += c;
        } else if (c == '\n') {
            word += "\\n";
        } else if (c == '\t') {
            word += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            word += fmt::format("\\x{0:02x}", byte);
        } else {
            word += c;
        }
    }
    return word + "'";
}

}  // namespace

PlayRecorder::~PlayRecorder() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

bool PlayRecorder::Open(const std::string& path, std::uint64_t seed, float step,
                        Engine::Vec2 screen) {
    _path = path;
    _screen = screen;
    _file = std::fopen(path.c_str(), "w");
    if (_file == nullptr) {
        _error =
            fmt::format("the recording \"{0}\" cannot be created: {1}", path, std::strerror(errno));
        return false;
    }
    // Nine significant digits give back the same float when read. The
    // program is named by the application's name ("claw").
    Line(
        fmt::format("# {5} recording: replay with {5} --headless --input {0}\nseed {1}\n"
                    "step {2:.9g}\nscreen {3} {4}\n",
                    ShellWord(path), seed, step, screen.x, screen.y, Engine::Application::Name()));
    return _error.empty();
}

void PlayRecorder::AfterFrame(std::int64_t frame, const std::optional<std::string>& menu,
                              const std::string& level) {
    if (_file == nullptr) {
        return;
    }
    std::string lines;
    // The pointer as the frame saw it, in the header's screen pixels.
    const Engine::Vec2 size = Engine::Screen::Size();
    const Engine::Vec2 raw = Engine::Input::PointerPosition();
    const Engine::Vec2 at{size.x > 0 ? raw.x * _screen.x / size.x : raw.x,
                          size.y > 0 ? raw.y * _screen.y / size.y : raw.y};
    if (at.x != _position.x || at.y != _position.y) {
        lines += fmt::format("frame {0} move {1:.9g} {2:.9g}\n", frame, at.x, at.y);
        _position = at;
    }
    const bool pressed = Engine::Input::PointerPressed();
    const bool released = Engine::Input::PointerReleased();
    const bool held = Engine::Input::PointerHeld();
    // Both in one frame: held at its end means it went up first, then down.
    if (pressed && released && held) {
        lines += fmt::format("frame {0} up\nframe {0} down\n", frame);
    } else if (pressed && released) {
        lines += fmt::format("frame {0} down\nframe {0} up\n", frame);
    } else if (pressed) {
        lines += fmt::format("frame {0} down\n", frame);
    } else if (released) {
        lines += fmt::format("frame {0} up\n", frame);
    }
    for (const std::string& key : Engine::Input::KeysPressed()) {
        lines += fmt::format("frame {0} key {1}\n", frame, key);
    }
    const std::string shown = menu.value_or("none");
    const std::string loaded = level.empty() ? "none" : level;
    if (_first || shown != _menu) {
        lines += fmt::format("frame {0} check menu {1}\n", frame, shown);
        _menu = shown;
    }
    if (_first || loaded != _level) {
        lines += fmt::format("frame {0} check level {1}\n", frame, loaded);
        _level = loaded;
    }
    _first = false;
    if (!lines.empty()) {
        Line(lines);
    }
}

bool PlayRecorder::Close(std::int64_t lastFrame) {
    if (_file == nullptr) {
        return _error.empty();
    }
    Line(fmt::format("frame {0} end\n", lastFrame));
    if (std::fclose(_file) != 0 && _error.empty()) {
        _error =
            fmt::format("the recording \"{0}\" cannot be closed: {1}", _path, std::strerror(errno));
    }
    _file = nullptr;
    return _error.empty();
}

void PlayRecorder::SessionStarting(GameSession& session) {
    _session = &session;
    const SessionOptions& options = session.Options();
    if (!Open(_path, options.seed.value_or(0), options.fixedStep.value_or(1.0f / 60.0f),
              Engine::Screen::Size())) {
        session.Fail(2, _error + ".");
    }
}

void PlayRecorder::FrameEnded(long long frame) {
    AfterFrame(frame, _shown, _session->Game().LevelName());
    if (!_error.empty()) {
        _session->Fail(1, _error + ".");
    }
}

void PlayRecorder::SessionClosing(const SessionResult& result) {
    if (!Close(result.frames) && _session != nullptr) {
        _session->Fail(1, _error + ".");
    }
}

void PlayRecorder::Line(const std::string& text) {
    if (std::fputs(text.c_str(), _file) < 0 || std::fflush(_file) != 0) {
        if (_error.empty()) {
            _error = fmt::format("the recording \"{0}\" cannot be written: {1}", _path,
                                 std::strerror(errno));
        }
    }
}

}  // namespace Claw
