#pragma once
// An asynchronous scene load or unload. It is carried out at the end of the
// frame that asked for it; a routine that awaits it resumes in a later frame.

#include <memory>
#include <string>

#include "engine/routine/routine.hpp"

namespace Engine {

class Scene;

class AsyncOperation {
public:
    struct State {
        bool done = false;
        bool failed = false;
        std::string error;
        Scene* scene = nullptr;  // the loaded scene, once done
    };

    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    bool IsDone() const { return !_state || _state->done; }
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    bool Failed() const { return _state && _state->failed; }
    const std::string& Error() const;
    Scene* LoadedScene() const { return _state ? _state->scene : nullptr; }

    WaitUntil operator co_await() const {
        return WaitUntil([state = _state] { return !state || state->done; });
    }

private:
    std::shared_ptr<State> _state;
};

}  // namespace Engine
