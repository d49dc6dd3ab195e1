#pragma once
// Engine-internal: the enabled components of one type in a runtime, in the
// order they were enabled, for the presentation systems to walk.

#include <algorithm>
#include <vector>

#include "engine/runtime/runtime.hpp"

namespace Engine::detail {

template <class T>
struct LiveList {
    std::vector<T*> items;

    static LiveList& Get() { return Runtime::Current().Service<LiveList<T>>(); }
    static void Add(T& item) {
        auto& list = Get().items;
        if (std::find(list.begin(), list.end(), &item) == list.end()) {
            list.push_back(&item);
        }
    }
    static void Remove(T& item) { std::erase(Get().items, &item); }

    // The items as they are now, for a walk during which items may enable
    // or disable; kept in one buffer so that a frame's walk allocates
    // nothing once the buffer is large enough. Walks do not nest.
    const std::vector<T*>& Snapshot() {
        snapshot.assign(items.begin(), items.end());
        return snapshot;
    }

private:
    std::vector<T*> snapshot;
};

}  // namespace Engine::detail
