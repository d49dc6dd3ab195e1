/*
 * Reads a transform into three channels, blends, compares, hashes and prints them, and writes them
 * back. Reading and writing pick the local or world accessor for each channel, and a space that is
 * neither raises an error. There are two kinds of comparison, a tolerant one behind == and an
 * exact one that the hash is meant to go with. Printing first turns the format text into one fmt
 * pattern and then runs every number through it.
 */
#include "framework/snapshotting/snapshot.hpp"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/data/type_registry.hpp"
#include "engine/math/mathf.hpp"
#include "framework/core/argument_out_of_range_error.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting {

using Core::OstrelCommonException;
using Engine::CoordinateSpace;
using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;

namespace {

Vec3 ReadPosition(const Transform& t, CoordinateSpace space) {
    switch (space) {
        case CoordinateSpace::Self:
            return t.LocalPosition();
        case CoordinateSpace::World:
            return t.Position();
    }
    // Reached only by a value outside the two cases, such as a cast integer; the name in the error
    // is that of the constructor parameter.
    throw OstrelCommonException::FromArgumentOutOfRange("positionGetSpace", space);
}

Quat ReadRotation(const Transform& t, CoordinateSpace space) {
    switch (space) {
        case CoordinateSpace::Self:
            return t.LocalRotation();
        case CoordinateSpace::World:
            return t.Rotation();
    }
    throw OstrelCommonException::FromArgumentOutOfRange("rotationGetSpace", space);
}

Vec3 ReadScale(const Transform& t, CoordinateSpace space) {
    switch (space) {
        case CoordinateSpace::Self:
            return t.LocalScale();
        case CoordinateSpace::World:
            return t.LossyScale();
    }
    throw OstrelCommonException::FromArgumentOutOfRange("scaleGetSpace", space);
}

[[noreturn]] void BadSetSpace() {
    throw Core::ArgumentOutOfRangeError("", "",
                                        "Specified argument was out of the range of valid values.");
}

// The bits of a float, with both zeros hashing alike.
std::uint32_t H(float f) {
    // 0 and -0 compare equal but differ in the sign bit, so without this case two snapshots that
    // Equals accepts could hash differently.
    if (f == 0.0f) {
        return 0;
    }
    std::uint32_t bits;
    // Copying the bytes is the defined way to see the bits of a float; 1.0 gives 0x3F800000.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Arithmetic shift right of the signed reading of `bits`.
std::uint32_t Sar(std::uint32_t bits, int n) {
    // The signed cast makes the shift copy the sign bit: 0x80000000 shifted by 2 gives 0xE0000000,
    // not 0x20000000.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> n);
}

// The different shifts make the order of the components count: (1, 2, 0) gives 0x3F800000, while
// (2, 1, 0) gives 0xBE000000.
std::uint32_t HashVector(Vec3 v) {
    return H(v.x) ^ (H(v.y) << 2) ^ Sar(H(v.z), 2);
}
std::uint32_t HashQuat(Quat q) {
    return H(q.x) ^ (H(q.y) << 2) ^ Sar(H(q.z), 2) ^ Sar(H(q.w), 1);
}

// Counts two NaNs as equal, which == alone would deny. Equals uses it for the rotation only;
// positions and scales are compared with plain ==.
bool SameRotationComponent(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// fmt's pattern for a number format text such as "F1".
std::string NumberPattern(std::string_view format) {
    // Must come before format[0] is read, which needs at least one character. An empty format thus
    // becomes "{:.1f}".
    if (format.empty()) {
        format = "F1";
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    const std::string_view digits = format.substr(1);
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            throw std::invalid_argument(
                fmt::format("Snapshot: format \"{0}\" is not supported.", format));
        }
    }
    // Limits the precision to 0 through 99; "F100" is refused.
    if (digits.size() > 2) {
        throw std::invalid_argument(
            fmt::format("Snapshot: format \"{0}\" is not supported.", format));
    }
    // The kind was upper-cased above, so "f3" and "F3" both give "{:.3f}". N is written like F,
    // without group separators. A missing precision means 2 for F and N, 6 for E, and fmt's
    // shortest round-trip text for G.
    switch (kind) {
        case 'F':
        case 'N':
            return "{:." + std::string(digits.empty() ? "2" : digits) + "f}";
        case 'E':
            return "{:." + std::string(digits.empty() ? "6" : digits) + "E}";
        case 'G':
            return digits.empty() ? std::string("{}") : "{:." + std::string(digits) + "g}";
        default:
            throw std::invalid_argument(
                fmt::format("Snapshot: format \"{0}\" is not supported.", format));
    }
}

std::string Number(float v, const std::string& pattern, char separator) {
    // The pattern is known only at run time, so fmt::runtime is needed to pass it by fmt's
    // compile-time format check.
    std::string text = fmt::format(fmt::runtime(pattern), v);
    if (separator != '.') {
        // fmt writes a point here whatever the locale, so the separator is swapped afterwards: 2.5
        // becomes 2,5 for a comma.
        for (char& c : text) {
            if (c == '.') {
                c = separator;
            }
        }
    }
    return text;
}

}  // namespace

Snapshot::Snapshot(const Transform& transform, CoordinateSpace positionGetSpace,
                   CoordinateSpace rotationGetSpace, CoordinateSpace scaleGetSpace)
    : _position(ReadPosition(transform, positionGetSpace)),
      _rotation(ReadRotation(transform, rotationGetSpace)),
      _scale(ReadScale(transform, scaleGetSpace)) {}

// Scale is only ever written back as local scale, so Self is the choice that round-trips. A world
// scale of 2 captured under a parent of scale 2 would come back as 4 in the world.
Snapshot::Snapshot(const Transform& transform, CoordinateSpace getSpace, bool getLocalScale)
    : Snapshot(transform, getSpace, getSpace, getLocalScale ? CoordinateSpace::Self : getSpace) {}

Snapshot Snapshot::Lerp(const Snapshot& a, const Snapshot& b, float t) {
    // Clamping keeps the blend between a and b: t = 1.5 acts as 1. With x going from 2 to 6, t =
    // 0.25 gives 2 + 4 * 0.25 = 3.
    const float c = Engine::Mathf::Clamp01(t);
    return {a._position + (b._position - a._position) * c,
            Engine::Slerp(a._rotation, b._rotation, c), a._scale + (b._scale - a._scale) * c};
}

void Snapshot::SetTransform(Transform& transform, CoordinateSpace setSpace, bool setPosition,
                            bool setRotation, bool setLocalScale) const {
    SetTransform(transform, setPosition, setSpace, setRotation, setSpace, setLocalScale);
}

void Snapshot::SetTransform(Transform& transform, bool setPosition,
                            CoordinateSpace positionSetSpace, bool setRotation,
                            CoordinateSpace rotationSetSpace, bool setLocalScale) const {
    if (setPosition) {
        SetTransformPosition(transform, positionSetSpace);
    }
    // Each channel is applied at once, so a bad rotation space raises after the position has
    // already been written.
    if (setRotation) {
        SetTransformRotation(transform, rotationSetSpace);
    }
    if (setLocalScale) {
        SetTransformLocalScale(transform);
    }
}

void Snapshot::SetTransformPosition(Transform& transform, CoordinateSpace setSpace) const {
    switch (setSpace) {
        case CoordinateSpace::Self:
            transform.SetLocalPosition(_position);
            return;
        case CoordinateSpace::World:
            transform.SetPosition(_position);
            return;
    }
    BadSetSpace();
}

void Snapshot::SetTransformRotation(Transform& transform, CoordinateSpace setSpace) const {
    switch (setSpace) {
        case CoordinateSpace::Self:
            transform.SetLocalRotation(_rotation);
            return;
        case CoordinateSpace::World:
            transform.SetRotation(_rotation);
            return;
    }
    BadSetSpace();
}

void Snapshot::SetTransformLocalScale(Transform& transform) const {
    transform.SetLocalScale(_scale);
}

bool Snapshot::ApproxEquals(const Snapshot& other) const {
    // Compared with squared lengths, so the limit is a distance of about 0.00001: a gap of
    // 0.000005 passes and one of 0.00002 does not.
    constexpr float distanceLimit = 9.99999944e-11f;
    // For unit quaternions this allows a turn of about 0.16 degrees. The dot product keeps its
    // sign, so q and -q count as different although they turn alike.
    constexpr float dotLimit = 0.99999899f;
    return (_position - other._position).SqrLength() < distanceLimit &&
           (_scale - other._scale).SqrLength() < distanceLimit &&
           Engine::Dot(_rotation, other._rotation) > dotLimit;
}

bool Snapshot::ApproxEquals(const std::any& obj) const {
    // The pointer form of any_cast yields null for an empty any or another type, so those compare
    // as false instead of throwing.
    const auto* other = std::any_cast<Snapshot>(&obj);
    return other != nullptr && ApproxEquals(*other);
}

bool Snapshot::Equals(const Snapshot& other) const {
    return _position.x == other._position.x && _position.y == other._position.y &&
           _position.z == other._position.z &&
           SameRotationComponent(_rotation.x, other._rotation.x) &&
           SameRotationComponent(_rotation.y, other._rotation.y) &&
           SameRotationComponent(_rotation.z, other._rotation.z) &&
           SameRotationComponent(_rotation.w, other._rotation.w) && _scale.x == other._scale.x &&
           _scale.y == other._scale.y && _scale.z == other._scale.z;
}

bool Snapshot::Equals(const std::any& obj) const {
    const auto* other = std::any_cast<Snapshot>(&obj);
    return other != nullptr && Equals(*other);
}

// Use it with Equals, not with ==: snapshots that are merely close can hash differently, so a
// hashed container needs Equals as its comparison. The arithmetic stays unsigned because overflow
// then wraps, where signed overflow would be undefined.
std::int32_t Snapshot::GetHashCode() const {
    const std::uint32_t h =
        ((HashVector(_position) * 397u) ^ HashQuat(_rotation)) * 397u ^ HashVector(_scale);
    return static_cast<std::int32_t>(h);
}

std::string Snapshot::ToString(std::string_view format, const NumberFormat& formatProvider) const {
    // Built once, before any number is written, so an unsupported format raises before any text is
    // produced.
    const std::string pattern = NumberPattern(format);
    const char sep = formatProvider.decimalSeparator;
    auto n = [&](float v) { return Number(v, pattern, sep); };
    return fmt::format(
        "Snapshot[ P: ({0}, {1}, {2}) | R: ({3}, {4}, {5}, {6}) | S: ({7}, {8}, {9}) ]",
        n(_position.x), n(_position.y), n(_position.z), n(_rotation.x), n(_rotation.y),
        n(_rotation.z), n(_rotation.w), n(_scale.x), n(_scale.y), n(_scale.z));
}

// Authored as {"Position": ..., "Rotation": ..., "Scale": ...}.
struct SnapshotFields {
    // Snapshot befriends this struct, so the pointers to its private fields have to be formed
    // here; the registration below only uses the constants.
    static constexpr auto position = &Snapshot::_position;
    static constexpr auto rotation = &Snapshot::_rotation;
    static constexpr auto scale = &Snapshot::_scale;
};

ENGINE_REGISTER_TYPE(Snapshot, field("Position", SnapshotFields::position),
                     field("Rotation", SnapshotFields::rotation),
                     field("Scale", SnapshotFields::scale));

}  // namespace Quorvale::Ostrel::Common::Snapshotting
