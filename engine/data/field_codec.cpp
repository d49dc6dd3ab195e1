/*
 * Turns single JSON values into C++ values for the field codecs, so that the templates in the
 * header can stay thin. Each reader checks the value's kind first, then its range or name, and
 * reports a refusal through the ReadContext, which knows the place in the file. Integers take one
 * extra path: a number written as a float is first converted to an integer value and then passes
 * through the same reader again. Enumerations, assets and object members are handled through
 * function pointers, so one compiled function serves many types.
 */
#include "engine/data/field_codec.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Engine::detail {

namespace {

// A float or double that holds a whole number (3.0) reads as that integer,
// through the integer checks; any other number is refused.
nlohmann::json WholeNumberOf(const nlohmann::json& value, ReadContext& context) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The floor test refuses 2.5 and NaN, but infinity equals its own floor and needs the
        // finite test. The bounds stay just inside the int64 range (about 9.22e18), because
        // casting a double beyond it is undefined.
        if (std::floor(d) == d && std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18) {
            return nlohmann::json(static_cast<std::int64_t>(d));
        }
        context.Fail("expected a whole number, got " + value.dump());
    }
    context.Fail("expected a whole number, got " + DescribeJson(value));
}

[[noreturn]] void FailOutOfRange(const nlohmann::json& value, ReadContext& context) {
    context.Fail("the number " + value.dump() + " is out of range");
}

}  // namespace

bool IsNull(const nlohmann::json& value) {
    return value.is_null();
}

bool IsString(const nlohmann::json& value) {
    return value.is_string();
}

bool ReadBool(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_boolean()) {
        context.Fail("expected true or false, got " + DescribeJson(value));
    }
    return value.get<bool>();
}

std::int64_t ReadSignedInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                               ReadContext& context) {
    // True for signed and unsigned integers alike. WholeNumberOf either fails or returns an
    // integer, so the call repeats at most once: 3.0 comes back as 3 and takes the signed branch
    // below.
    if (!value.is_number_integer()) {
        return ReadSignedInteger(WholeNumberOf(value, context), min, max, context);
    }
    // The parser stores a non-negative integer as unsigned. Comparing it as unsigned keeps a value
    // above the int64 maximum from wrapping to a negative one that would pass. For an int8 field,
    // 300 is above 127 and is refused. The minimum is not tested here, so it must not be above 0,
    // which holds for the numeric limits the codec passes.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(max)) {
            FailOutOfRange(value, context);
        }
        return static_cast<std::int64_t>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < min || v > max) {
        FailOutOfRange(value, context);
    }
    return v;
}

std::uint64_t ReadUnsignedInteger(const nlohmann::json& value, std::uint64_t max,
                                  ReadContext& context) {
    if (!value.is_number_integer()) {
        return ReadUnsignedInteger(WholeNumberOf(value, context), max, context);
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > max) {
            FailOutOfRange(value, context);
        }
        return v;
    }
    const auto v = value.get<std::int64_t>();
    // Must come before the cast below: -1 would turn into the largest uint64 and pass the range
    // test of a 64-bit field.
    if (v < 0) {
        context.Fail("expected a number of at least 0, got " + value.dump());
    }
    if (static_cast<std::uint64_t>(v) > max) {
        FailOutOfRange(value, context);
    }
    return static_cast<std::uint64_t>(v);
}

double ReadNumber(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_number()) {
        context.Fail("expected a number, got " + DescribeJson(value));
    }
    // Integers are accepted too, but beyond 2^53 they are rounded to the nearest double.
    return value.get<double>();
}

float ReadFloat(const nlohmann::json& value, ReadContext& context) {
    const double number = ReadNumber(value, context);
    // A float field would read a larger number as infinity, which breaks
    // every computation that uses it.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        context.Fail("the number " + value.dump() +
                     " is too large for this field (at most about 3.4e38)");
    }
    // Narrowing rounds to a nearby float, and a tiny number such as 1e-60 becomes 0 without an
    // error.
    return static_cast<float>(number);
}

const std::string& ReadString(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_string()) {
        context.Fail("expected a string, got " + DescribeJson(value));
    }
    // Refers to the text inside the JSON value, so it is valid only while that value lives
    // unchanged.
    return value.get_ref<const std::string&>();
}

std::int64_t ReadEnumMember(const nlohmann::json& value, const EnumMembers& members,
                            ReadContext& context) {
    // The type's name is worked out only for a message: demangling it on
    // every member read would cost more than the read.
    if (!members.isRegistered()) {
        context.Fail("the enumeration " + ReadableTypeName(members.type) +
                     " has no registered member names");
    }
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        std::int64_t member = 0;
        if (!members.parse(name, member)) {
            context.Fail("\"" + name + "\" is not a member of " + ReadableTypeName(members.type) +
                         " (members: " + members.memberList() + ")");
        }
        return member;
    }
    if (value.is_number_integer()) {
        // Data written by number still reads, as long as it names a member.
        const auto candidate = value.get<std::int64_t>();
        // A number that names no member falls through to the failure below, as does a float such
        // as 2.0, which an integer field would take.
        if (members.isMember(candidate)) {
            return candidate;
        }
    }
    context.Fail("expected a member name of " + ReadableTypeName(members.type) + " (" +
                 members.memberList() + "), got " + DescribeJson(value));
}

std::size_t ReadArraySize(const nlohmann::json& value, ReadContext& context) {
    if (!value.is_array()) {
        context.Fail("expected an array, got " + DescribeJson(value));
    }
    return value.size();
}

const nlohmann::json& ArrayElement(const nlohmann::json& value, std::size_t index) {
    // Not bounds-checked: the index must be below the size that ReadArraySize returned for the
    // same value.
    return value[index];
}

void ReadMembers(const nlohmann::json& value, MemberReader read, void* state,
                 ReadContext& context) {
    if (!value.is_object()) {
        context.Fail("expected an object, got " + DescribeJson(value));
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        ReadContext::Segment at(context, it.key());
        read(it.key(), it.value(), state, context);
    }
}

void* ReadAssetPath(const nlohmann::json& value, std::type_index type, void* (*cast)(Asset&),
                    ReadContext& context) {
    if (!value.is_string()) {
        context.Fail("expected the path of " + ReadableTypeName(type) + " asset or null, got " +
                     DescribeJson(value));
    }
    const std::string& path = value.get_ref<const std::string&>();
    Asset& asset = LoadReferencedAsset(path, context);
    // The pointer comes back as void*, so the caller must cast it to exactly the type that `cast`
    // produced, as the Ref codec does.
    void* typed = cast(asset);
    if (typed == nullptr) {
        context.Fail("\"" + path + "\" is " + ReadableTypeName(typeid(asset)) + ", not " +
                     ReadableTypeName(type));
    }
    return typed;
}

const std::string* ReferenceId(const nlohmann::json& value) {
    // Exactly one member is required, so {"$ref": "a", "x": 1} is no reference. Null is returned
    // instead of failing, which leaves the message to the caller.
    if (!value.is_object() || value.size() != 1) {
        return nullptr;
    }
    const auto found = value.find("$ref");
    if (found == value.end() || !found->is_string()) {
        return nullptr;
    }
    return &found->get_ref<const std::string&>();
}

}  // namespace Engine::detail
