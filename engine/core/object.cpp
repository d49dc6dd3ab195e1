#include "engine/core/object.hpp"

namespace Engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(g_nextInstanceId++) {
    ++s_liveCount;
}

Object::~Object() {
    --s_liveCount;
    MarkDead();
}

const std::shared_ptr<detail::Liveness>& Object::LivenessToken() const {
    if (!_liveness) {
        _liveness = std::make_shared<detail::Liveness>();
        _liveness->alive = !_dead;
    }
    return _liveness;
}

void Object::MarkDead() {
    _dead = true;
    if (_liveness) {
        _liveness->alive = false;
    }
}

}  // namespace Engine
