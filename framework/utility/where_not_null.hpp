#pragma once
// The elements of a sequence that are not absent (null pointers, empty
// handles or optionals), walked lazily; a destroyed engine object behind a
// raw pointer still counts as present.

#include <iterator>
#include <utility>

namespace Quorvale::Ostrel::Common::Utility {

template <class Seq>
class WhereNotNullView {
public:
    explicit WhereNotNullView(Seq& source) : _source(&source) {}

    class Iterator {
    public:
        using Inner = decltype(std::begin(std::declval<Seq&>()));
        using value_type = typename std::iterator_traits<Inner>::value_type;
        using reference = typename std::iterator_traits<Inner>::reference;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(Inner at, Inner end) : _at(at), _end(end) { SkipAbsent(); }
        reference operator*() const { return *_at; }
        Iterator& operator++() {
            ++_at;
            SkipAbsent();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        void SkipAbsent() {
            while (_at != _end && IsAbsent(*_at)) {
                ++_at;
            }
        }
        template <class T>
        static bool IsAbsent(const T& value) {
            if constexpr (requires { value == nullptr; }) {
                return value == nullptr;
            } else if constexpr (requires { static_cast<bool>(value); }) {
                return !static_cast<bool>(value);
            } else {
                return false;
            }
        }
        Inner _at{};
        Inner _end{};
    };

    Iterator begin() const { return Iterator(std::begin(*_source), std::end(*_source)); }
    Iterator end() const { return Iterator(std::end(*_source), std::end(*_source)); }

private:
    Seq* _source;
};

namespace Extensions {
// The view reads the source as it is when walked; keep the source alive.
template <class Seq>
WhereNotNullView<Seq> WhereNotNull(Seq& source) {
    return WhereNotNullView<Seq>(source);
}
}  // namespace Extensions

}  // namespace Quorvale::Ostrel::Common::Utility
