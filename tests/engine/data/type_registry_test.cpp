// Reading registered types from JSON: every field kind, defaults for fields
// left out, and refusals that name the file and the place.

#include "engine/data/type_registry.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

#include "engine/data/data_error.hpp"
#include "engine/math/ease_kind.hpp"
#include "engine/scene/object_template.hpp"
#include "support/case_name.hpp"

namespace {

using Engine::DataError;
using Engine::ReadContext;
using Engine::TypeRegistry;
using nlohmann::json;

// The underlying values matter: Calm is 0 and Angry is 1, so the number 1 reads as Angry further
// down, while 5 belongs to no member.
enum class Mood { Calm, Angry };

// Is not registered itself. Its implementations name it in their registration, and a "$type" in
// the data picks among them. The virtual destructor is needed because the objects are deleted
// through pointers to Shape.
struct Shape {
    virtual ~Shape() = default;
    virtual float Area() const = 0;
};
struct Square : Shape {
    float side = 1;
    float Area() const override { return side * side; }
};
struct Circle : Shape {
    float radius = 1;
    // Uses a plain 3 as the factor, which keeps the expected areas whole: a radius of 2 gives 12.
    float Area() const override { return 3.0f * radius * radius; }
};
// Registered, yet without implements<Shape>(), so naming it as a "$type" finds a known type that
// still has to be refused for a Shape field.
struct NotAShape {
    int value = 0;
};

// The defaults are neither zero nor empty, so a field that was left alone can be told from one
// that was reset.
struct Inner {
    int count = 7;
    std::string label = "none";
};

// Has a member for each kind of field the tests read. Many defaults differ from zero or empty, so
// the tests can see whether a field that was left out was touched.
struct Everything {
    int count = 5;
    unsigned small = 1;
    float speed = 1.5f;
    double precise = 0.25;
    bool flag = false;
    std::string text = "default";
    Mood mood = Mood::Calm;
    Engine::EaseKind ease = Engine::EaseKind::Linear;
    Engine::Vec2 size{1, 2};
    Engine::Vec3 position{};
    Engine::Quat rotation{};
    Engine::Color4 tint = Engine::Color4::White();
    std::vector<int> numbers;
    std::map<std::string, float> weights;
    std::map<Mood, std::string> moodNames;
    Inner inner;
    std::vector<Inner> inners;
    // Holds any registered implementation; it stays null unless the data gives an object with a
    // "$type".
    std::unique_ptr<Shape> shape;
    std::vector<std::unique_ptr<Shape>> shapes;
};

struct Base {
    virtual ~Base() = default;
    int baseValue = 1;
};
struct Derived : Base {
    int ownValue = 2;
};

// The order given here is the order in which messages list the members, as in "members: Calm,
// Angry" in the cases below.
ENGINE_REGISTER_ENUM(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry});
ENGINE_REGISTER_TYPE(Square, implements<Shape>(), field("side", &Square::side));
ENGINE_REGISTER_TYPE(Circle, implements<Shape>(), field("radius", &Circle::radius));
ENGINE_REGISTER_TYPE(NotAShape, field("value", &NotAShape::value));
ENGINE_REGISTER_TYPE(Inner, field("count", &Inner::count), field("label", &Inner::label));
ENGINE_REGISTER_TYPE(Base, field("baseValue", &Base::baseValue));
// Through inherits<Base>() the fields of Base can be read for a Derived without being listed
// again, which requires Base to be registered as well.
ENGINE_REGISTER_TYPE(Derived, inherits<Base>(), field("ownValue", &Derived::ownValue));
// Registered under a name of its own instead of the type's, so both lookups and messages have to
// use "test.Everything".
ENGINE_REGISTER_TYPE_NAMED(Everything, "test.Everything", field("count", &Everything::count),
                           field("small", &Everything::small), field("speed", &Everything::speed),
                           field("precise", &Everything::precise), field("flag", &Everything::flag),
                           field("text", &Everything::text), field("mood", &Everything::mood),
                           field("ease", &Everything::ease), field("size", &Everything::size),
                           field("position", &Everything::position),
                           field("rotation", &Everything::rotation),
                           field("tint", &Everything::tint), field("numbers", &Everything::numbers),
                           field("weights", &Everything::weights),
                           field("moodNames", &Everything::moodNames),
                           field("inner", &Everything::inner), field("inners", &Everything::inners),
                           field("shape", &Everything::shape),
                           field("shapes", &Everything::shapes));

// The name and T have to stand for the same type: the fields are written through the address of
// `out` by the registration found under the name, and nothing here compares the two.
template <class T>
void Read(const char* name, T& out, const json& value, const std::string& file = "test.json") {
    const Engine::TypeInfo* info = TypeRegistry::Find(name);
    // ASSERT_NE returns from this helper only, so after a failed lookup the calling test goes on
    // with an object that was not filled.
    ASSERT_NE(info, nullptr) << name;
    ReadContext context(file);
    TypeRegistry::ReadFields(*info, &out, value, context);
}

TEST(TypeRegistryTest, ReadsEveryFieldKind) {
    Everything e;
    // Several values are partial or indirect on purpose. "speed" is a whole number read into a
    // float, "position" leaves out y, "inner" leaves out its count, and the last square gives no
    // side. The rotation has a length of 2, so dividing by it turns w from 2 into 1.
    Read("test.Everything", e, json::parse(R"({
        "count": -3, "small": 4, "speed": 2, "precise": 0.125, "flag": true, "text": "hi",
        "mood": "Angry", "ease": "InOutQuad",
        "size": [3, 4], "position": {"x": 1, "z": -2},
        "rotation": {"x": 0, "y": 0, "z": 0, "w": 2},
        "tint": "#FF000080",
        "numbers": [1, 2, 3], "weights": {"a": 0.5}, "moodNames": {"Calm": "zen"},
        "inner": {"label": "x"}, "inners": [{"count": 1}, {"count": 2}],
        "shape": {"$type": "Square", "side": 3},
        "shapes": [{"$type": "Circle", "radius": 2}, null, {"$type": "Square"}]
    })"));
    EXPECT_EQ(e.count, -3);
    EXPECT_EQ(e.small, 4u);
    EXPECT_FLOAT_EQ(e.speed, 2.0f);
    EXPECT_DOUBLE_EQ(e.precise, 0.125);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.text, "hi");
    EXPECT_EQ(e.mood, Mood::Angry);
    EXPECT_EQ(e.ease, Engine::EaseKind::InOutQuad);
    EXPECT_EQ(e.size, (Engine::Vec2{3, 4}));
    EXPECT_EQ(e.position, (Engine::Vec3{1, 0, -2}));
    EXPECT_EQ(e.rotation, Engine::Quat::Identity());  // normalised
    EXPECT_FLOAT_EQ(e.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(e.tint.g, 0.0f);
    // The last two digits, 80 in hexadecimal, are the alpha: 8 * 16 = 128 of 255.
    EXPECT_NEAR(e.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(e.weights.at("a"), 0.5f);
    EXPECT_EQ(e.moodNames.at(Mood::Calm), "zen");
    EXPECT_EQ(e.inner.count, 7);  // left out: keeps its default
    EXPECT_EQ(e.inner.label, "x");
    ASSERT_EQ(e.inners.size(), 2u);
    EXPECT_EQ(e.inners[1].count, 2);
    EXPECT_EQ(e.inners[1].label, "none");
    ASSERT_NE(e.shape, nullptr);
    // The area is asked for through the interface, so 3 * 3 = 9 shows both that a Square was made
    // and that its side was read.
    EXPECT_FLOAT_EQ(e.shape->Area(), 9.0f);
    ASSERT_EQ(e.shapes.size(), 3u);
    EXPECT_FLOAT_EQ(e.shapes[0]->Area(), 12.0f);
    // A null in the list stays as an empty pointer and is not skipped, so the square after it
    // keeps index 2.
    EXPECT_EQ(e.shapes[1], nullptr);
    // No side was given, so the default of 1 holds and the area is 1 * 1.
    EXPECT_FLOAT_EQ(e.shapes[2]->Area(), 1.0f);
}

TEST(TypeRegistryTest, ReadsColoursWrittenInHexadecimalInEitherCase) {
    // The expected channels are written from 0 to 255, as in the text of the colour; the checks
    // scale what was read by 255 to match.
    struct ColourCase {
        const char* text;
        float r, g, b, a;
    };
    // Six digits leave the alpha at full, so the first two cases expect 255; with eight digits the
    // last pair is the alpha, as in 9a = 9 * 16 + 10 = 154. The third case has every channel at 0,
    // which shows that an alpha given as 00 is not taken for one left out.
    for (const ColourCase& c :
         {ColourCase{"#ff7eb3", 255, 126, 179, 255}, ColourCase{"#0A1b2C", 10, 27, 44, 255},
          ColourCase{"#00000000", 0, 0, 0, 0}, ColourCase{"#FfFfFf9a", 255, 255, 255, 154}}) {
        Everything e;
        Read("test.Everything", e, json{{"tint", c.text}});
        EXPECT_NEAR(e.tint.r * 255.0f, c.r, 1e-3) << c.text;
        EXPECT_NEAR(e.tint.g * 255.0f, c.g, 1e-3) << c.text;
        EXPECT_NEAR(e.tint.b * 255.0f, c.b, 1e-3) << c.text;
        EXPECT_NEAR(e.tint.a * 255.0f, c.a, 1e-3) << c.text;
    }
}

TEST(TypeRegistryTest, FieldsLeftOutKeepTheirDefaults) {
    Everything e;
    // An empty object is valid data: no field is required, and none is reset.
    Read("test.Everything", e, json::object());
    EXPECT_EQ(e.count, 5);
    EXPECT_FLOAT_EQ(e.speed, 1.5f);
    EXPECT_EQ(e.text, "default");
    EXPECT_EQ(e.size, (Engine::Vec2{1, 2}));
    EXPECT_EQ(e.tint, Engine::Color4::White());
}

TEST(TypeRegistryTest, ReadsFieldsOfRegisteredBases) {
    Derived d;
    // Both keys stand side by side in one object; the data does not show which of them belongs to
    // the base.
    Read("Derived", d, json::parse(R"({"baseValue": 10, "ownValue": 20})"));
    EXPECT_EQ(d.baseValue, 10);
    EXPECT_EQ(d.ownValue, 20);
}

TEST(TypeRegistryTest, NamesAreShortAndUnique) {
    // Surrounding spaces go as well as the namespaces, presumably none of which belong in a scene
    // file's "$type".
    EXPECT_EQ(Engine::detail::ShortTypeName(" Quorvale::Game::Gripper "), "Gripper");
    // Only the qualifiers before the template's arguments are dropped. Cutting at the last "::"
    // would leave "Item>" instead of "Box<ns::Item>".
    EXPECT_EQ(Engine::detail::ShortTypeName("ns::Box<ns::Item>"), "Box<ns::Item>");
    // Unlike ShortTypeName, the readable form has no namespaces inside the angle brackets either.
    EXPECT_EQ(Engine::detail::ReadableTypeName(typeid(Engine::Ref<Engine::SceneObject>)),
              "Ref<SceneObject>");
    EXPECT_NE(TypeRegistry::Find("Square"), nullptr);
    // Both lookups must lead to the same entry, as the pointers are compared and not the contents.
    EXPECT_EQ(TypeRegistry::Find("Square"), TypeRegistry::Find(typeid(Square)));
    EXPECT_EQ(TypeRegistry::Find("Nope"), nullptr);
}

// Two distinct types that claim one name. Both registrations are made at namespace scope, before
// any test runs, so the clash has to be remembered there and reported when the name is used.
struct Twin1 {};
struct Twin2 {};
ENGINE_REGISTER_TYPE_NAMED(Twin1, "Twin");
ENGINE_REGISTER_TYPE_NAMED(Twin2, "Twin");

TEST(TypeRegistryTest, ANameClaimedTwiceIsRefusedWhenUsed) {
    // Find answers a disputed name like an unknown one, with null, and does not pick one of the
    // two types.
    EXPECT_EQ(TypeRegistry::Find("Twin"), nullptr);
    ReadContext context("a.json");
    try {
        TypeRegistry::Require("Twin", context);
        FAIL();
    } catch (const DataError& e) {
        // Require throws where Find gives null, and its message names both claimants so that the
        // author can tell which registrations collide.
        EXPECT_NE(std::string(e.what()).find("Twin1, Twin2"), std::string::npos) << e.what();
    }
}

// The pointer has to match exactly, while of the reason just a telling part is given; the table
// further down covers reasons in full.
struct Refusal {
    const char* name;
    const char* json;
    const char* pointer;
    const char* reasonFragment;
};

// Cases print as their name in test names and messages.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class TypeRegistryRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(TypeRegistryRefusalTest, RefusesWithFileAndPlace) {
    const Refusal& r = GetParam();
    Everything e;
    const Engine::TypeInfo* info = TypeRegistry::Find("test.Everything");
    ReadContext context("levels/one.json");
    try {
        TypeRegistry::ReadFields(*info, &e, json::parse(r.json), context);
        FAIL() << "accepted " << r.json;
    } catch (const DataError& error) {
        // The context contributes the file, and the place is gathered on the way down to the
        // value, so both have to arrive in the error whichever field kind refuses.
        EXPECT_EQ(error.File(), "levels/one.json");
        EXPECT_EQ(error.Pointer(), r.pointer) << error.what();
        EXPECT_NE(error.Reason().find(r.reasonFragment), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("levels/one.json"), std::string::npos);
    }
}

// The pointer leads to the innermost value or key at fault. A missing "$type" is reported at
// "/shape", since there is no key to point to, but a wrong one at "/shape/$type". "radius" is a
// field of Circle, so refusing it on a Square shows that keys are checked against the chosen type.
// Pointers escape "~" as "~0" and "/" as "~1", which turns the key a/b~c into a~1b~0c.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeRegistryRefusalTest,
    ::testing::Values(
        Refusal{"UnknownField", R"({"speeed": 1})", "/speeed",
                "unknown field \"speeed\" of test.Everything"},
        Refusal{"TextForAWholeNumber", R"({"count": "3"})", "/count", "expected a whole number"},
        Refusal{"FractionForAWholeNumber", R"({"count": 2.5})", "/count",
                "expected a whole number"},
        Refusal{"WholeNumberOutOfRange", R"({"count": 3000000000})", "/count", "out of range"},
        Refusal{"NegativeForUnsigned", R"({"small": -1})", "/small", "at least 0"},
        Refusal{"NumberForABool", R"({"flag": 1})", "/flag", "expected true or false"},
        Refusal{"NullForANumber", R"({"speed": null})", "/speed", "expected a number"},
        Refusal{"UnknownMember", R"({"mood": "Happy"})", "/mood", "members: Calm, Angry"},
        Refusal{"VectorTooShort", R"({"size": [1]})", "/size", "expected 2 numbers"},
        Refusal{"UnknownVectorMember", R"({"position": {"x": 1, "q": 2}})", "/position/q",
                "unknown member"},
        Refusal{"ZeroQuaternion", R"({"rotation": [0, 0, 0, 0]})", "/rotation", "zero quaternion"},
        Refusal{"BadColour", R"({"tint": "#GG0000"})", "/tint", "expected a colour"},
        Refusal{"BadListItem", R"({"numbers": [1, "two"]})", "/numbers/1",
                "expected a whole number"},
        Refusal{"UnknownMapKey", R"({"moodNames": {"Sad": "x"}})", "/moodNames/Sad",
                "not a member of Mood"},
        Refusal{"UnknownFieldOfAListItem", R"({"inners": [{}, {"cnt": 1}]})", "/inners/1/cnt",
                "unknown field"},
        Refusal{"InterfaceWithoutType", R"({"shape": {"side": 1}})", "/shape", "\"$type\""},
        Refusal{"UnknownImplementation", R"({"shape": {"$type": "Hexagon"}})", "/shape/$type",
                "unknown type"},
        Refusal{"NotAnImplementation", R"({"shape": {"$type": "NotAShape"}})", "/shape/$type",
                "does not implement Shape"},
        Refusal{"UnknownFieldOfAnImplementation",
                R"({"shapes": [{"$type": "Square", "radius": 1}]})", "/shapes/0/radius",
                "unknown field \"radius\" of Square"},
        Refusal{"ReservedKey", R"({"$id": 1})", "/$id", "unknown field"},
        Refusal{"KeyNeedingEscapes", R"({"a/b~c": 1})", "/a~1b~0c", "unknown field"}),
    CaseName());

// Each field kind's whole reason, as authors read it: the words and how the
// value is shown must not drift.
enum class Unnamed { One };

// Gives the reading of any type the same signature, so that one table can hold plain function
// pointers to it. The value read is dropped, as the callers are after the refusal. Calling the
// codec directly means there is no enclosing field, so the pointer of a refused value starts out
// empty.
template <class T>
void ReadAs(const json& value, ReadContext& context) {
    T out{};
    Engine::FieldCodec<T>::Read(value, out, context);
}

// Pairs one instance of ReadAs with the data it must refuse. The pointer is empty unless the fault
// lies inside a list or map.
struct ExactRefusal {
    const char* name;
    void (*read)(const json& value, ReadContext& context);
    const char* json;
    const char* pointer;
    const char* reason;
};

// gtest finds this by the type of its argument, so it has to stay in the same namespace as
// ExactRefusal.
void PrintTo(const ExactRefusal& c, std::ostream* os) {
    *os << c.name;
}

class FieldCodecReasonTest : public ::testing::TestWithParam<ExactRefusal> {};

TEST_P(FieldCodecReasonTest, ExplainsTheRefusalInFull) {
    const ExactRefusal& r = GetParam();
    ReadContext context("one.json");
    try {
        r.read(json::parse(r.json), context);
        FAIL() << "accepted " << r.json;
    } catch (const DataError& error) {
        EXPECT_EQ(error.Pointer(), r.pointer);
        // Compares the whole reason, so any change of wording or of how a number is shown has to
        // be made in the table too.
        EXPECT_EQ(error.Reason(), r.reason);
    }
}

// A number written as a float counts as whole when it has no fraction and fits the widest
// integers: 3e10 is therefore out of range for an int and shown as 30000000000, while 1e19 lies
// beyond the 64-bit signed range, about 9.2e18, and is refused as not whole. 9223372036854775808
// is one more than that range allows. The case ReferenceOutsideAScene is well formed and fails
// because the context was made from a file name alone, with no scene to look in.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldCodecReasonTest,
    ::testing::Values(
        ExactRefusal{"NumberForABool", &ReadAs<bool>, "1", "",
                     "expected true or false, got the number 1"},
        ExactRefusal{"TextForAnInt", &ReadAs<int>, R"("3")", "",
                     "expected a whole number, got the string \"3\""},
        ExactRefusal{"FractionForAnInt", &ReadAs<int>, "2.5", "",
                     "expected a whole number, got 2.5"},
        ExactRefusal{"IntTooLarge", &ReadAs<int>, "3000000000", "",
                     "the number 3000000000 is out of range"},
        ExactRefusal{"IntTooSmall", &ReadAs<int>, "-3000000000", "",
                     "the number -3000000000 is out of range"},
        ExactRefusal{"WholeFloatTooLargeShownAsInteger", &ReadAs<int>, "3e10", "",
                     "the number 30000000000 is out of range"},
        ExactRefusal{"WholeFloatBeyondAnyInteger", &ReadAs<std::int64_t>, "1e19", "",
                     "expected a whole number, got 1e+19"},
        ExactRefusal{"Int8TooSmall", &ReadAs<std::int8_t>, "-129", "",
                     "the number -129 is out of range"},
        ExactRefusal{"Int64TooLarge", &ReadAs<std::int64_t>, "9223372036854775808", "",
                     "the number 9223372036854775808 is out of range"},
        ExactRefusal{"NegativeForUnsigned", &ReadAs<unsigned>, "-1", "",
                     "expected a number of at least 0, got -1"},
        ExactRefusal{"NegativeWholeFloatForUnsigned", &ReadAs<unsigned>, "-2.0", "",
                     "expected a number of at least 0, got -2"},
        ExactRefusal{"Uint8TooLarge", &ReadAs<std::uint8_t>, "256", "",
                     "the number 256 is out of range"},
        ExactRefusal{"FloatTooLarge", &ReadAs<float>, "-1e39", "",
                     "the number -1e+39 is too large for this field (at most about 3.4e38)"},
        ExactRefusal{"NullForADouble", &ReadAs<double>, "null", "", "expected a number, got null"},
        ExactRefusal{"BoolForAString", &ReadAs<std::string>, "true", "",
                     "expected a string, got true"},
        ExactRefusal{"UnknownMemberName", &ReadAs<Mood>, R"("Happy")", "",
                     "\"Happy\" is not a member of Mood (members: Calm, Angry)"},
        ExactRefusal{"NumberOfNoMember", &ReadAs<Mood>, "5", "",
                     "expected a member name of Mood (Calm, Angry), got the number 5"},
        ExactRefusal{"ArrayForAnEnumeration", &ReadAs<Mood>, "[]", "",
                     "expected a member name of Mood (Calm, Angry), got an array"},
        ExactRefusal{"UnregisteredEnumeration", &ReadAs<Unnamed>, R"("One")", "",
                     "the enumeration Unnamed has no registered member names"},
        ExactRefusal{"ObjectForAList", &ReadAs<std::vector<int>>, "{}", "",
                     "expected an array, got an object"},
        ExactRefusal{"BadListItem", &ReadAs<std::vector<int>>, R"([1, "x"])", "/1",
                     "expected a whole number, got the string \"x\""},
        ExactRefusal{"ArrayForAMap", &ReadAs<std::map<std::string, float>>, "[1]", "",
                     "expected an object, got an array"},
        ExactRefusal{"BadMapValue", &ReadAs<std::map<std::string, float>>, R"({"a": "b"})", "/a",
                     "expected a number, got the string \"b\""},
        ExactRefusal{"UnknownMapKey", &ReadAs<std::map<Mood, int>>, R"({"Sad": 1})", "/Sad",
                     "\"Sad\" is not a member of Mood (members: Calm, Angry)"},
        ExactRefusal{"NumberForAnAssetPath", &ReadAs<Engine::Ref<Engine::ObjectTemplate>>, "3", "",
                     "expected the path of ObjectTemplate asset or null, got the number 3"},
        ExactRefusal{"PathForAReference", &ReadAs<Engine::Ref<Engine::SceneObject>>, R"("claw")",
                     "",
                     "expected a reference {\"$ref\": \"id\"} or null, got the string \"claw\""},
        ExactRefusal{"ReferenceToANumber", &ReadAs<Engine::Ref<Engine::SceneObject>>,
                     R"({"$ref": 3})", "",
                     "expected a reference {\"$ref\": \"id\"} or null, got an object"},
        ExactRefusal{"ReferenceWithMore", &ReadAs<Engine::Ref<Engine::SceneObject>>,
                     R"({"$ref": "claw", "x": 1})", "",
                     "expected a reference {\"$ref\": \"id\"} or null, got an object"},
        ExactRefusal{"ReferenceOutsideAScene", &ReadAs<Engine::Ref<Engine::SceneObject>>,
                     R"({"$ref": "claw"})", "",
                     "references to scene objects and components are only possible in scenes "
                     "and templates"},
        ExactRefusal{"NumberForAnInterface", &ReadAs<std::unique_ptr<Shape>>, "3", "",
                     "expected an object with \"$type\" naming an implementation of Shape, got "
                     "the number 3"}),
    CaseName());

// The accepting side of the table above: values at or close to the limits must still be read. The
// variables start with values other than the expected ones, so a read that did nothing would fail.
TEST(TypeRegistryTest, ReadsTheEdgesOfNumbersAndEnumerations) {
    ReadContext context("one.json");
    int whole = 0;
    // Written with a decimal point but without a fraction, so it is taken as a whole number,
    // unlike the 2.5 refused above.
    Engine::FieldCodec<int>::Read(json::parse("-3.0"), whole, context);
    EXPECT_EQ(whole, -3);
    std::int64_t lowest = 0;
    // The lowest 64-bit value has no positive counterpart, so a reader that took the digits first
    // and negated them afterwards would overflow.
    Engine::FieldCodec<std::int64_t>::Read(json::parse("-9223372036854775808"), lowest, context);
    EXPECT_EQ(lowest, std::numeric_limits<std::int64_t>::min());
    std::uint64_t highest = 0;
    // This is above the signed range and cannot be held exactly by a double, which would round it
    // up to 2^64; the value has to stay an unsigned integer all the way.
    Engine::FieldCodec<std::uint64_t>::Read(json::parse("18446744073709551615"), highest, context);
    EXPECT_EQ(highest, std::numeric_limits<std::uint64_t>::max());
    std::int8_t small = 0;
    // The lowest value an int8 can hold; the table refuses -129, one below it.
    Engine::FieldCodec<std::int8_t>::Read(json::parse("-128"), small, context);
    EXPECT_EQ(small, -128);
    float large = 0;
    // Just under the largest float, about 3.403e38, so the range check must not refuse it.
    Engine::FieldCodec<float>::Read(json::parse("3.4e38"), large, context);
    EXPECT_FLOAT_EQ(large, 3.4e38f);
    Mood byNumber = Mood::Calm;
    // A number is accepted for an enumeration when it is the underlying value of a registered
    // member, here 1 for Angry.
    Engine::FieldCodec<Mood>::Read(json::parse("1"), byNumber, context);
    EXPECT_EQ(byNumber, Mood::Angry);
}

}  // namespace
