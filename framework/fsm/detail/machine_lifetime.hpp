#pragma once
// Framework-internal: a token that tells holders of a machine (its states,
// and routines that may outlive it on another host) whether it still exists.
//
// The machine knows the watches that look at it, in a list through the
// watches themselves, and tells each of them when it goes; a watch leaves
// the list when it goes first. Nothing is shared or counted, so taking a
// watch costs a few stores: a transition routine takes one each time it is
// made. A machine and its watches belong to one thread, as routines do.

namespace Quorvale::Ostrel::Common::FSM::detail {

class MachineLifetime;

class MachineWatch {
public:
    MachineWatch() = default;
    explicit MachineWatch(const MachineLifetime& machine) { Join(&machine); }
    MachineWatch(const MachineWatch& other) { Join(other._machine); }
    // Takes the other's place in the list: nothing else moves.
    MachineWatch(MachineWatch&& other) noexcept { TakePlaceOf(other); }
    MachineWatch& operator=(const MachineWatch& other) {
        if (this != &other) {
            Leave();
            Join(other._machine);
        }
        return *this;
    }
    MachineWatch& operator=(MachineWatch&& other) noexcept {
        if (this != &other) {
            Leave();
            TakePlaceOf(other);
        }
        return *this;
    }
    ~MachineWatch() { Leave(); }

    // True once the machine is gone, and for a watch of no machine.
    bool expired() const { return _machine == nullptr; }

private:
    friend class MachineLifetime;

    void Join(const MachineLifetime* machine);
    void Leave();
    void TakePlaceOf(MachineWatch& other) noexcept;
    // Out of every list, watching nothing.
    void Forget() noexcept {
        _machine = nullptr;
        _previous = nullptr;
        _next = nullptr;
    }

    const MachineLifetime* _machine = nullptr;
    MachineWatch* _previous = nullptr;
    MachineWatch* _next = nullptr;
};

class MachineLifetime {
public:
    MachineWatch Lifetime() const { return MachineWatch(*this); }

protected:
    MachineLifetime() = default;
    ~MachineLifetime() {
        for (MachineWatch* watch = _watches; watch != nullptr;) {
            MachineWatch* next = watch->_next;
            watch->Forget();
            watch = next;
        }
    }
    MachineLifetime(const MachineLifetime&) = delete;
    MachineLifetime& operator=(const MachineLifetime&) = delete;

private:
    friend class MachineWatch;
    mutable MachineWatch* _watches = nullptr;  // the latest first
};

inline void MachineWatch::Join(const MachineLifetime* machine) {
    _machine = machine;
    if (machine != nullptr) {
        _next = machine->_watches;
        if (_next != nullptr) {
            _next->_previous = this;
        }
        machine->_watches = this;
    }
}

inline void MachineWatch::Leave() {
    if (_machine == nullptr) {
        return;
    }
    if (_previous != nullptr) {
        _previous->_next = _next;
    } else {
        _machine->_watches = _next;
    }
    if (_next != nullptr) {
        _next->_previous = _previous;
    }
    Forget();
}

inline void MachineWatch::TakePlaceOf(MachineWatch& other) noexcept {
    _machine = other._machine;
    _previous = other._previous;
    _next = other._next;
    if (_machine != nullptr) {
        if (_previous != nullptr) {
            _previous->_next = this;
        } else {
            _machine->_watches = this;
        }
        if (_next != nullptr) {
            _next->_previous = this;
        }
    }
    other.Forget();
}

}  // namespace Quorvale::Ostrel::Common::FSM::detail
