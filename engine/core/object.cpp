#include "engine/core/object.hpp"

#include <cstddef>
#include <new>
#include <vector>

namespace Engine {

namespace {
int g_nextInstanceId = 1;

// Liveness tokens come from blocks kept for reuse, a chunk of them at a
// time: the first handle to an object (often made in play, by a tween or a
// listener) costs no allocation once the game has run a while. The blocks
// live for the process (handles may outlive every runtime), and objects are
// made on the main thread only.
class TokenBlocks {
public:
    static TokenBlocks& Get() {
        static TokenBlocks* blocks = new TokenBlocks();  // never freed: see above
        return *blocks;
    }
    void* Take(std::size_t size) {
        if (size > BlockSize) {
            return ::operator new(size);
        }
        if (_free.empty()) {
            auto* chunk = static_cast<std::byte*>(::operator new(BlockSize* ChunkBlocks));
            for (std::size_t i = ChunkBlocks; i-- > 0;) {
                _free.push_back(chunk + i * BlockSize);
            }
        }
        void* block = _free.back();
        _free.pop_back();
        return block;
    }
    void Give(void* block, std::size_t size) {
        if (size > BlockSize) {
            ::operator delete(block);
            return;
        }
        _free.push_back(block);
    }

private:
    static constexpr std::size_t BlockSize = 64;
    static constexpr std::size_t ChunkBlocks = 256;
    std::vector<void*> _free;
};

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TokenBlocks::Get().Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { TokenBlocks::Get().Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};
}  // namespace

Object::Object(std::string name) : _name(std::move(name)), _instanceId(g_nextInstanceId++) {
    ++s_liveCount;
}

Object::~Object() {
    --s_liveCount;
    MarkDead();
}

const std::shared_ptr<detail::Liveness>& Object::LivenessToken() const {
    if (!_liveness) {
        _liveness = std::allocate_shared<detail::Liveness>(TokenAllocator<detail::Liveness>());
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
