// Scenes read from JSON files through the scene manager: objects, transforms,
// components with fields, references between them, and refused files.

#include <gtest/gtest.h>

#include "asset_folder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/case_name.hpp"

namespace {

using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;

// Counts the OnCreate calls of SrGripper. The fixture sets it back to 0 before each test, and the
// refusal tests rely on it staying there.
int g_creates = 0;

// Serves as the target of component references; its label tells one marker from another.
class SrMarker : public Engine::Component {
public:
    std::string label;
};

// Has one field for each form a reference can take: to an object, to a component, to a transform
// and in a list. OnCreate notes what was already resolved when it ran.
class SrGripper : public Engine::Component {
public:
    float upSpeed = 1.0f;
    Ref<SceneObject> target;
    Ref<SrMarker> marker;
    Ref<Transform> hold;
    std::vector<Ref<SceneObject>> others;
    // Left out of the registration below, so a scene file cannot set it and a true value can come
    // only from OnCreate.
    bool sawTargetAtCreate = false;

protected:
    void OnCreate() override {
        ++g_creates;
        // Looked at here and not in the test, because after the load the references are set
        // whether or not they were set in time for OnCreate.
        sawTargetAtCreate = target.Get() != nullptr && marker.Get() != nullptr;
    }
};

ENGINE_REGISTER_COMPONENT(SrMarker, field("label", &SrMarker::label));
ENGINE_REGISTER_COMPONENT(SrGripper, field("upSpeed", &SrGripper::upSpeed),
                          field("target", &SrGripper::target), field("marker", &SrGripper::marker),
                          field("hold", &SrGripper::hold), field("others", &SrGripper::others));

class SceneReaderTest : public AssetFolderTest {
protected:
    SceneReaderTest() { g_creates = 0; }
};

TEST_F(SceneReaderTest, BuildsObjectsComponentsAndReferences) {
    // Claw refers to "prize" and "label" before either is defined further down, so references have
    // to be resolved after the objects are known. "label" is the "$id" of a component, while
    // "prize" is the id of an object and serves both as an object reference and, for "hold", as a
    // reference to that object's transform.
    Write("scenes/game.json", R"({
      // comments are allowed
      "objects": [
        {"name": "Claw", "tag": "Player", "transform": {"position": [0, 2, 0], "euler": {"y": 90}},
         "components": [{"$type": "SrGripper", "upSpeed": 3.5,
                         "target": {"$ref": "prize"}, "marker": {"$ref": "label"},
                         "hold": {"$ref": "prize"}, "others": [{"$ref": "prize"}, null]}],
         "children": [{"name": "Arm"}, {"name": "Hook", "active": false}]},
        {"name": "Prize", "id": "prize", "transform": {"scale": {"x": 2, "y": 2, "z": 2}},
         "components": [{"$type": "SrMarker", "$id": "label", "label": "bear"},
                        {"$type": "SrMarker", "label": "off", "$enabled": false}]}
      ]})");
    // The splash scene is never written; it is there to give the game scene index 1, so that
    // loading by index has to pick the second entry.
    Engine::SceneManager::SetBuildList({"scenes/splash.json", "scenes/game.json"});
    ASSERT_TRUE(Engine::SceneManager::CanLoad("scenes/game.json"));
    Engine::Scene& scene = Engine::SceneManager::LoadScene(1);
    EXPECT_EQ(scene.BuildIndex(), 1);
    // Arm and Hook are children of Claw and must not be counted among the roots.
    ASSERT_EQ(scene.RootObjects().size(), 2u);

    SceneObject& claw = *scene.RootObjects()[0];
    SceneObject& prize = *scene.RootObjects()[1];
    EXPECT_EQ(claw.Name(), "Claw");
    EXPECT_EQ(claw.Tag(), "Player");
    EXPECT_EQ(claw.GetTransform().LocalPosition(), (Engine::Vec3{0, 2, 0}));
    EXPECT_NEAR(claw.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);
    ASSERT_EQ(claw.GetTransform().ChildCount(), 2);
    EXPECT_EQ(claw.GetTransform().Child(0).Owner().Name(), "Arm");
    EXPECT_FALSE(claw.GetTransform().Child(1).Owner().ActiveSelf());
    EXPECT_EQ(prize.GetTransform().LocalScale(), (Engine::Vec3{2, 2, 2}));

    auto* gripper = claw.GetComponent<SrGripper>();
    ASSERT_NE(gripper, nullptr);
    EXPECT_FLOAT_EQ(gripper->upSpeed, 3.5f);
    EXPECT_EQ(gripper->target.Get(), &prize);
    EXPECT_EQ(gripper->hold.Get(), &prize.GetTransform());
    ASSERT_NE(gripper->marker.Get(), nullptr);
    EXPECT_EQ(gripper->marker->label, "bear");
    ASSERT_EQ(gripper->others.size(), 2u);
    EXPECT_EQ(gripper->others[0].Get(), &prize);
    // A null in the list keeps its place and reads as a reference that was never set, so the list
    // still has two entries.
    EXPECT_FALSE(gripper->others[1].WasSet());
    EXPECT_TRUE(gripper->sawTargetAtCreate) << "references are set before OnCreate";
    auto markers = prize.GetComponents<SrMarker>();
    // A disabled component is still attached and still found; "$enabled" changes its state and not
    // whether it is built.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_TRUE(markers[0]->Enabled());
    EXPECT_FALSE(markers[1]->Enabled());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SceneReaderTest, AsyncLoadOfARefusedSceneLogsTheError) {
    // The key "upSped" is a misspelling of the registered "upSpeed", and everything else in the
    // file is valid, so the error can only be about that key.
    Write("scenes/bad.json",
          R"({"objects": [{"components": [{"$type": "SrGripper", "upSped": 1}]}]})");
    auto op = Engine::SceneManager::LoadSceneAsync("scenes/bad.json");
    Frames(2);
    EXPECT_TRUE(op.IsDone());
    // In an asynchronous load the refusal reaches the log instead of being thrown to the caller,
    // with the same file, place and reason, and just once.
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Error,
                               "scenes/bad.json at /objects/0/components/0/upSped: unknown field"),
              1);
}

TEST_F(SceneReaderTest, ProbeRefusesMissingFilesAndPathsOutsideTheAssets) {
    Write("scenes/a.json", R"({"objects": []})");
    // Written beside the assets folder and not into it. The file exists, so the two refusals that
    // name it must come from the path leaving the assets and not from a missing file; one path
    // climbs out with "..", the other names the file through the root folder.
    std::ofstream(root / "outside.json") << R"({"objects": []})";
    EXPECT_TRUE(Engine::SceneManager::CanLoad("scenes/a.json"));
    EXPECT_FALSE(Engine::SceneManager::CanLoad("scenes/missing.json"));
    EXPECT_FALSE(Engine::SceneManager::CanLoad("../outside.json"));
    EXPECT_FALSE(Engine::SceneManager::CanLoad((root / "outside.json").string()));
}

TEST_F(SceneReaderTest, ALinkLeadingOutOfTheAssetsIsReportedAsSuch) {
    std::ofstream(root / "outside.json") << R"({"objects": []})";
    // Nothing was written through the fixture in this test, so the folder has to be made first;
    // creating a link fails when its parent folder does not exist.
    std::filesystem::create_directories(root / "assets" / "scenes");
    std::filesystem::create_symlink(root / "outside.json",
                                    root / "assets" / "scenes" / "link.json");
    try {
        Engine::SceneManager::LoadScene("scenes/link.json");
        FAIL();
    } catch (const Engine::DataError& e) {
        // The link's own path looks harmless, so the check has to follow the link to its target.
        // The message names the path that was asked for and not where the link leads.
        EXPECT_EQ(std::string(e.what()), "scenes/link.json: the path leaves the assets folder");
    }
    // The same path makes LoadScene throw but gives a plain false here.
    EXPECT_FALSE(Engine::SceneManager::CanLoad("scenes/link.json"));
}

// Children nested `depth` levels deep under one root object.
std::string NestedChildren(int depth) {
    // The loops run depth - 1 times because the innermost "{}" is a level of its own. A depth of 3
    // gives {"objects": [{"children": [{"children": [{}]}]}]}.
    std::string text = R"({"objects": [)";
    for (int i = 1; i < depth; ++i) {
        text += R"({"children": [)";
    }
    text += "{}";
    for (int i = 1; i < depth; ++i) {
        text += "]}";
    }
    return text + "]}";
}

TEST_F(SceneReaderTest, RefusesNestingBeyondTheLimits) {
    struct Deep {
        std::string text;
        std::string reason;
    };
    // Two limits are told apart here. An object level costs two levels of JSON, its braces and its
    // list, so 65 nested objects make 131 levels of data: well under 256, yet one over the limit
    // of 64 objects. The 300 brackets in a label do the reverse, exceeding the data limit with a
    // single object.
    const Deep cases[] = {
        // The crash this guards against: a stack overflow in the reader.
        {NestedChildren(200000), "the data nests deeper than 256 levels"},
        {NestedChildren(65), "objects nest deeper than 64 levels (counting those of templates)"},
        {R"({"objects": [{"components": [{"$type": "SrMarker", "label": )" + std::string(300, '[') +
             std::string(300, ']') + "}]}]}",
         "the data nests deeper than 256 levels"},
    };
    for (const Deep& deep : cases) {
        Write("scenes/deep.json", deep.text);
        try {
            Engine::SceneManager::LoadScene("scenes/deep.json");
            // Does not end the test, unlike FAIL(), so the remaining cases still run after one is
            // wrongly accepted.
            ADD_FAILURE() << deep.reason;
        } catch (const Engine::DataError& e) {
            EXPECT_EQ(e.File(), "scenes/deep.json");
            EXPECT_EQ(e.Reason(), deep.reason);
            // Compares just the start of the pointer, since the rest grows with the nesting; it is
            // enough to show that the place lies inside the first object.
            EXPECT_EQ(e.Pointer().rfind("/objects/0/", 0), 0u) << e.Pointer();
        }
    }
    // Exactly at the limit, next to the 65 refused above, which pins the boundary between them.
    Write("scenes/deep.json", NestedChildren(64));
    EXPECT_NO_THROW(Engine::SceneManager::LoadScene("scenes/deep.json"));
}

// A scene file's text and the whole message expected for it, file name and place included. The
// name also becomes part of the test's name.
struct BadScene {
    const char* name;
    const char* text;
    const char* message;
};

// Cases print as their name in test names and messages.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes in through WithParamInterface because SceneReaderTest already brings in the
// gtest base class; TestWithParam would add it a second time.
class SceneRefusalTest : public SceneReaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneRefusalTest, RefusesTheSceneAndBuildsNothing) {
    Write("scenes/level.json", GetParam().text);
    try {
        Engine::SceneManager::LoadScene("scenes/level.json");
        FAIL() << "loaded " << GetParam().text;
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // The case UnknownType gives this its weight: its first object holds a valid SrGripper and the
    // fault lies in the second, so a reader that brought up objects as it went would have counted
    // one.
    EXPECT_EQ(g_creates, 0) << "no component of a refused scene gets OnCreate";
    // A refused scene must not stay listed under its path either, not even half built.
    EXPECT_EQ(Engine::SceneManager::FindScene("scenes/level.json"), nullptr);
}

// The columns count from 1: the truncated text is 27 characters long, so its end is reported at
// column 28, and the bad byte follows 23 characters, so it stands at 24. That byte needs an
// ordinary literal, as a raw one would keep the escape as text; the message shows a replacement
// character for it. The two number cases differ in where they fail: -1e400 does not fit a double,
// while 1e39 does but is too large for the float it is read into.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneRefusalTest,
    ::testing::Values(
        BadScene{
            "Truncated", R"({"objects": [{"name": "A"},)",
            "scenes/level.json: malformed JSON: parse error at line 1, column 28: syntax error "
            "while parsing value - "
            "unexpected end of input; expected '[', '{', or a literal"},
        BadScene{"NoObjects", "{}",
                 "scenes/level.json: expected a scene {\"objects\": [...]}, got an object "
                 "without \"objects\""},
        BadScene{"UnknownSceneKey", R"({"objects": [], "lights": []})",
                 "scenes/level.json at /lights: unknown key \"lights\" of a scene (keys: objects)"},
        BadScene{"UnknownType", R"({"objects": [{"components": [{"$type": "SrGripper"}]},
                                {"components": [{"$type": "SrGriper"}]}]})",
                 "scenes/level.json at /objects/1/components/0/$type: unknown type \"SrGriper\""},
        BadScene{"UnknownObjectKey", R"({"objects": [{"nmae": "A"}]})",
                 "scenes/level.json at /objects/0/nmae: unknown key \"nmae\" of an object entry "
                 "(keys: name, id, tag, active, transform, components, children)"},
        BadScene{"OverridesOfAPlainObject",
                 R"({"objects": [{"name": "A", "overrides": [], "zz": 1}]})",
                 "scenes/level.json at /objects/0/overrides: unknown key \"overrides\" of an "
                 "object entry (keys: name, id, tag, active, transform, components, children)"},
        BadScene{"TextForANumber", R"({"objects": [{"children": [{"components": [
                     {"$type": "SrGripper", "upSpeed": "fast"}]}]}]})",
                 "scenes/level.json at /objects/0/children/0/components/0/upSpeed: expected a "
                 "number, got the string \"fast\""},
        BadScene{"DanglingReference", R"({"objects": [{"components": [{"$type": "SrGripper",
                     "target": {"$ref": "nobody"}}]}]})",
                 "scenes/level.json at /objects/0/components/0/target/$ref: no object or "
                 "component has the id \"nobody\""},
        BadScene{"ReferenceWithoutTheComponent",
                 R"({"objects": [{"id": "a", "components": [{"$type": "SrGripper",
                     "marker": {"$ref": "a"}}]}]})",
                 "scenes/level.json at /objects/0/components/0/marker/$ref: the object \"a\" has "
                 "no SrMarker component"},
        BadScene{"IdUsedTwice", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                 "scenes/level.json at /objects/1/id: the id \"a\" is used twice"},
        BadScene{"RotationAndEuler",
                 R"({"objects": [{"transform": {"rotation": [0, 0, 0, 1], "euler": [0, 0, 0]}}]})",
                 "scenes/level.json at /objects/0/transform: give either \"rotation\" or "
                 "\"euler\", not both"},
        BadScene{"PathForAReference",
                 R"({"objects": [{"components": [{"$type": "SrGripper", "target": "prize"}]}]})",
                 "scenes/level.json at /objects/0/components/0/target: expected a reference "
                 "{\"$ref\": \"id\"} or null, got the string \"prize\""},
        BadScene{"NumberBeyondDouble",
                 R"({"objects": [{"transform": {"position": [0, -1e400, 0]}}]})",
                 "scenes/level.json at /objects/0/transform/position/1: the number -1e400 is too "
                 "large (numbers must lie within about -1.8e308 and 1.8e308)"},
        BadScene{"NumberBeyondFloat", R"({"objects": [{"transform": {"position": [1e39, 0, 0]}}]})",
                 "scenes/level.json at /objects/0/transform/position/0: the number 1e+39 is too "
                 "large for this field (at most about 3.4e38)"},
        BadScene{
            "InvalidUtf8", "{\"objects\": [{\"name\": \"\xff\"}]}",
            "scenes/level.json: malformed JSON: parse error at line 1, column 24: syntax error "
            "while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\uFFFD'"}),
    CaseName());

}  // namespace
