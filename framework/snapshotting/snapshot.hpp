#pragma once
// Snapshot: an immutable record of where a transform is (position, rotation
// and scale), each channel captured in its own coordinate space. Snapshots
// are compared, interpolated, printed and applied back to transforms; the
// snapshot does not remember the spaces it was captured in.
//
// `==` is approximate (positions and scales within a squared distance of
// 1e-10, rotations with a dot product above 0.999999); Equals is exact and
// agrees with GetHashCode.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/transform.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting {

// How numbers are written: only the decimal separator varies.
struct NumberFormat {
    char decimalSeparator = '.';
    static NumberFormat Invariant() { return {}; }
    // The process has one culture, the invariant one.
    static NumberFormat Current() { return {}; }
};

class Snapshot {
public:
    // The origin, no rotation, unit scale.
    Snapshot() = default;
    Snapshot(Engine::Vec3 position, Engine::Quat rotation, Engine::Vec3 scale)
        : _position(position), _rotation(rotation), _scale(scale) {}
    Snapshot(const Snapshot& source) = default;
    Snapshot& operator=(const Snapshot&) = default;
    // Each channel read in its own space. Raises the out-of-range error of
    // the first channel whose space is neither World nor Self.
    Snapshot(const Engine::Transform& transform, Engine::CoordinateSpace positionGetSpace,
             Engine::CoordinateSpace rotationGetSpace,
             Engine::CoordinateSpace scaleGetSpace = Engine::CoordinateSpace::Self);
    // Position and rotation in `getSpace`; scale local, or in `getSpace`.
    Snapshot(const Engine::Transform& transform, Engine::CoordinateSpace getSpace,
             bool getLocalScale = true);

    Engine::Vec3 Position() const { return _position; }
    Engine::Quat Rotation() const { return _rotation; }
    Engine::Vec3 Scale() const { return _scale; }

    // Position and scale linearly, rotation spherically; t clamped to 0..1.
    static Snapshot Lerp(const Snapshot& a, const Snapshot& b, float t);
    Snapshot LerpTowards(const Snapshot& other, float t) const { return Lerp(*this, other, t); }
    Snapshot WithPosition(Engine::Vec3 position) const { return {position, _rotation, _scale}; }
    Snapshot WithRotation(Engine::Quat rotation) const { return {_position, rotation, _scale}; }
    Snapshot WithScale(Engine::Vec3 scale) const { return {_position, _rotation, scale}; }

    void SetTransform(Engine::Transform& transform, Engine::CoordinateSpace setSpace,
                      bool setPosition = true, bool setRotation = true,
                      bool setLocalScale = true) const;
    // In this order: position, rotation, local scale; a channel left out is
    // not looked at, so its space may be anything.
    void SetTransform(Engine::Transform& transform, bool setPosition = true,
                      Engine::CoordinateSpace positionSetSpace = Engine::CoordinateSpace::Self,
                      bool setRotation = true,
                      Engine::CoordinateSpace rotationSetSpace = Engine::CoordinateSpace::Self,
                      bool setLocalScale = true) const;
    void SetTransformPosition(Engine::Transform& transform, Engine::CoordinateSpace setSpace) const;
    void SetTransformRotation(Engine::Transform& transform, Engine::CoordinateSpace setSpace) const;
    // Local scale := Scale, whatever space it was captured in.
    void SetTransformLocalScale(Engine::Transform& transform) const;

    bool ApproxEquals(const Snapshot& other) const;
    bool ApproxEquals(const std::any& obj) const;
    bool Equals(const Snapshot& other) const;
    bool Equals(const std::any& obj) const;
    std::int32_t GetHashCode() const;
    friend bool operator==(const Snapshot& a, const Snapshot& b) { return a.ApproxEquals(b); }
    friend bool operator!=(const Snapshot& a, const Snapshot& b) { return !a.ApproxEquals(b); }

    // "Snapshot[ P: (x, y, z) | R: (x, y, z, w) | S: (x, y, z) ]", each number
    // written with `format` ("F1" when empty): F, E, G or N with an optional
    // precision. Another format raises std::invalid_argument.
    std::string ToString() const { return ToString({}, NumberFormat::Invariant()); }
    std::string ToString(std::string_view format) const {
        return ToString(format, NumberFormat::Invariant());
    }
    std::string ToString(std::string_view format, const NumberFormat& formatProvider) const;

    std::any Clone() const { return std::any(*this); }

private:
    friend struct SnapshotFields;
    Engine::Vec3 _position{};
    Engine::Quat _rotation{};
    Engine::Vec3 _scale = Engine::Vec3::One();
};

}  // namespace Quorvale::Ostrel::Common::Snapshotting
