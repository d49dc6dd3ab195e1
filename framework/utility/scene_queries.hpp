#pragma once
// Scene queries: scene objects mapped to their components, and the nearest
// or farthest of a set of points. Sources are sequences of components, of
// scene objects (raw pointers or Ref), or of ray-cast hits (any record with a
// `transform` member naming the hit transform).

#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/math/vec.hpp"
#include "framework/utility/invalid_operation_error.hpp"
#include "framework/utility/null_safe_getters.hpp"
#include "framework/utility/selection_utilities.hpp"

namespace Quorvale::Ostrel::Common::Utility::SceneQueries {

namespace detail {
inline Engine::SceneObject* SceneObjectOf(Engine::SceneObject* o) {
    return Engine::IsAlive(o) ? o : nullptr;
}
inline Engine::SceneObject* SceneObjectOf(const Engine::Component* c) {
    return Extensions::MaybeSceneObject(c);
}
template <class T>
Engine::SceneObject* SceneObjectOf(const Engine::Ref<T>& ref) {
    return SceneObjectOf(ref.Get());
}
template <class THit>
requires requires(const THit& h) {
    h.transform;
}
Engine::SceneObject* SceneObjectOf(const THit& hit) {
    return Extensions::MaybeSceneObject(hit.transform);
}

inline Engine::Vec3 PositionOf(Engine::Vec3 v) {
    return v;
}
inline Engine::Vec3 PositionOf(const Engine::Transform* t) {
    return t->Position();
}
inline Engine::Vec3 PositionOf(const Engine::SceneObject* o) {
    return o->GetTransform().Position();
}
inline Engine::Vec3 PositionOf(const Engine::Component* c) {
    return c->GetTransform().Position();
}
template <class T>
Engine::Vec3 PositionOf(const Engine::Ref<T>& ref) {
    return PositionOf(ref.Get());
}

inline float SquaredDistance(Engine::Vec3 reference, Engine::Vec3 position) {
    const Engine::Vec3 d = reference - position;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace detail

// Lazily, for each element, the first component of type T on its scene
// object, or null; same length and order as the source.
template <class T, class Seq>
class SelectComponentView {
public:
    explicit SelectComponentView(const Seq& source) : _source(&source) {}

    class Iterator {
    public:
        using Inner = decltype(std::begin(std::declval<const Seq&>()));
        using value_type = T*;
        using reference = T*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        explicit Iterator(Inner at) : _at(at) {}
        T* operator*() const {
            return Extensions::MaybeGetComponent<T>(detail::SceneObjectOf(*_at));
        }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        Inner _at{};
    };

    Iterator begin() const { return Iterator(std::begin(*_source)); }
    Iterator end() const { return Iterator(std::end(*_source)); }

private:
    const Seq* _source;
};

template <class T, class Seq>
SelectComponentView<T, Seq> SelectComponent(const Seq& source) {
    return SelectComponentView<T, Seq>(source);
}

// The first component found; maps only as many elements as needed.
template <class T, class Seq>
T* FirstComponentOrDefault(const Seq& source) {
    for (T* found : SelectComponent<T>(source)) {
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// The same; raises InvalidOperationError when no element has one.
template <class T, class Seq>
T& FirstComponent(const Seq& source) {
    if (T* found = FirstComponentOrDefault<T>(source)) {
        return *found;
    }
    throw InvalidOperationError("Sequence contains no elements");
}

// The element nearest to `reference` (squared distance, ties to the later
// element); elements are positions, transforms or scene objects. Raises
// InvalidOperationError for an empty source.
template <class Seq>
auto SelectClosest(const Seq& source, Engine::Vec3 reference) {
    return SelectionUtilities::SelectFittest(
        source,
        [reference](const auto& e) {
            return detail::SquaredDistance(reference, detail::PositionOf(e));
        },
        [](float leader, float contender) { return leader < contender; });
}

template <class Seq>
auto SelectFarthest(const Seq& source, Engine::Vec3 reference) {
    return SelectionUtilities::SelectFittest(
        source,
        [reference](const auto& e) {
            return detail::SquaredDistance(reference, detail::PositionOf(e));
        },
        [](float leader, float contender) { return leader > contender; });
}

}  // namespace Quorvale::Ostrel::Common::Utility::SceneQueries
