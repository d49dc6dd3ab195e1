// Templates read from files: instantiated by code or placed in a scene with
// overrides at the place of use.

#include "engine/data/authored_template.hpp"

#include <gtest/gtest.h>

#include "asset_folder.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/case_name.hpp"

namespace {

using Engine::Ref;
using Engine::SceneObject;

// A component without behaviour whose fields cover the kinds of value the tests need: a number, a
// text, a reference inside the template and one that only a scene sets. The initial values are
// what remains when a file leaves a field out.
class AtSpinner : public Engine::Component {
public:
    float speed = 1.0f;
    std::string label = "spinner";
    Ref<SceneObject> partner;
    Ref<SceneObject> sceneTarget;
};

// The quoted names are the keys used in the JSON below. Their order matters as well: the message
// expected for an unknown field lists them as registered here.
ENGINE_REGISTER_COMPONENT(AtSpinner, field("speed", &AtSpinner::speed),
                          field("label", &AtSpinner::label), field("partner", &AtSpinner::partner),
                          field("sceneTarget", &AtSpinner::sceneTarget));

class AuthoredTemplateTest : public AssetFolderTest {
protected:
    // Runs after the base constructor, which has already created the empty assets folder that
    // Write fills. The root's component refers to "gem" before the child with that id appears in
    // the text, so a reference may point forward in the file.
    AuthoredTemplateTest() {
        Write("templates/prize.json", R"({
          "name": "Prize", "transform": {"position": [1, 0, 0]},
          "components": [{"$type": "AtSpinner", "speed": 2, "partner": {"$ref": "gem"}}],
          "children": [{"name": "Gem", "id": "gem",
                        "components": [{"$type": "AtSpinner", "label": "gem"},
                                       {"$type": "AtSpinner", "label": "second"}]}]})");
    }
};

TEST_F(AuthoredTemplateTest, EachInstanceIsAFreshHierarchyWithItsOwnReferences) {
    auto& prize = Engine::Resources::Load<Engine::ObjectTemplate>("templates/prize.json");
    EXPECT_EQ(prize.Name(), "Prize");
    // Compares addresses: two spellings of one path must lead to the same loaded asset, not to a
    // second copy.
    EXPECT_EQ(&prize, &Engine::Resources::Load<Engine::ObjectTemplate>("./templates//prize.json"));
    SceneObject& a = Engine::Instantiate(prize);
    // The second instance becomes a child of the first, behind its own Gem, so Child(0) of a is
    // still the Gem checked below.
    SceneObject& b = Engine::Instantiate(prize, &a.GetTransform());
    EXPECT_EQ(a.Name(), "Prize");
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Engine::Vec3{1, 0, 0}));
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
    auto* spinA = a.GetComponent<AtSpinner>();
    auto* spinB = b.GetComponent<AtSpinner>();
    ASSERT_NE(spinA, nullptr);
    ASSERT_NE(spinB, nullptr);
    EXPECT_FLOAT_EQ(spinA->speed, 2.0f);
    // The id "gem" is resolved within each instance: both come from one file, yet each partner is
    // that instance's own child.
    EXPECT_EQ(spinA->partner.Get(), &a.GetTransform().Child(0).Owner());
    EXPECT_EQ(spinB->partner.Get(), &b.GetTransform().Child(0).Owner());
    EXPECT_NE(spinA->partner.Get(), spinB->partner.Get());
}

TEST_F(AuthoredTemplateTest, ASceneOverridesFieldsAtThePlaceOfUse) {
    // The first override names no object and no index, and so applies to the first AtSpinner on
    // the template's root. The second picks the component at index 1 on the child "gem". Ids of
    // the scene, such as "target", can be used in an override although the template does not know
    // them.
    Write("scenes/shop.json", R"({"objects": [
      {"name": "Target", "id": "target"},
      {"template": "templates/prize.json", "id": "first", "name": "Big prize",
       "transform": {"scale": [2, 2, 2]},
       "overrides": [
         {"component": "AtSpinner", "fields": {"speed": 5, "sceneTarget": {"$ref": "target"}}},
         {"object": "gem", "component": "AtSpinner", "index": 1, "fields": {"label": "shiny"}}],
       "components": [{"$type": "AtSpinner", "label": "extra", "partner": {"$ref": "first"}}]},
      {"template": "templates/prize.json"}]})");
    Engine::Scene& scene = Engine::SceneManager::LoadScene("scenes/shop.json");
    ASSERT_EQ(scene.RootObjects().size(), 3u);
    // Root objects come in the order of the file, which is what lets the test pick them by index.
    SceneObject& target = *scene.RootObjects()[0];
    SceneObject& big = *scene.RootObjects()[1];
    SceneObject& plain = *scene.RootObjects()[2];
    EXPECT_EQ(big.Name(), "Big prize");
    // The scene gives only a scale, so the position still comes from the template: overriding
    // merges key by key and does not replace the whole transform.
    EXPECT_EQ(big.GetTransform().LocalPosition(), (Engine::Vec3{1, 0, 0})) << "kept";
    EXPECT_EQ(big.GetTransform().LocalScale(), (Engine::Vec3{2, 2, 2}));
    auto spinners = big.GetComponents<AtSpinner>();
    // The template's own component comes first and the one added by the scene after it.
    ASSERT_EQ(spinners.size(), 2u);
    EXPECT_FLOAT_EQ(spinners[0]->speed, 5.0f);
    EXPECT_EQ(spinners[0]->sceneTarget.Get(), &target);
    EXPECT_EQ(spinners[0]->partner.Get(), &big.GetTransform().Child(0).Owner()) << "kept";
    EXPECT_EQ(spinners[1]->label, "extra");
    // The id "first" given at the place of use stands for the root of the instance, so a component
    // added there can refer to the object it sits on.
    EXPECT_EQ(spinners[1]->partner.Get(), &big);
    auto gems = big.GetTransform().Child(0).Owner().GetComponents<AtSpinner>();
    EXPECT_EQ(gems[0]->label, "gem");
    EXPECT_EQ(gems[1]->label, "shiny");
    // The overrides belong to one instance; the third object, made from the same template
    // afterwards, still has the file's values.
    EXPECT_FLOAT_EQ(plain.GetComponent<AtSpinner>()->speed, 2.0f) << "other instances untouched";
    EXPECT_EQ(plain.GetTransform().Child(0).Owner().GetComponents<AtSpinner>()[1]->label, "second");
}

TEST_F(AuthoredTemplateTest, ARefusedInstantiationLeavesNothingBehind) {
    Write("templates/broken.json", R"({"name": "Broken", "children": [{"name": "Ok"},
        {"components": [{"$type": "AtSpinner", "partner": {"$ref": "missing"}}]}]})");
    auto& broken = Engine::Resources::Load<Engine::ObjectTemplate>("templates/broken.json");
    // Counted before the attempt. The child "Ok" is valid and precedes the faulty one, so a
    // half-built hierarchy is possible and must not stay in the scene.
    const int before = Engine::SceneManager::ActiveScene().ObjectCount();
    try {
        Engine::Instantiate(broken);
        // Reached only if nothing was thrown; without it the test would pass when the template is
        // accepted.
        FAIL();
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(e.File(), "templates/broken.json");
        EXPECT_EQ(e.Pointer(), "/children/1/components/0/partner/$ref");
    }
    // Gives removals that wait for the end of a frame the chance to finish before counting again.
    Frames(1);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().ObjectCount(), before);
}

TEST_F(AuthoredTemplateTest, RefusesDeeplyNestedFieldsAndTemplateChains) {
    // A field of arrays nested far beyond any stack: refused when the file is read.
    Write("templates/deep.json", R"({"components": [{"$type": "AtSpinner", "label": )" +
                                     std::string(100000, '[') + std::string(100000, ']') + "}]}");
    try {
        // Only loads the asset and creates no object, so the refusal has to come from reading the
        // file.
        Engine::Resources::LoadAsset("templates/deep.json");
        FAIL();
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(e.Reason(), "the data nests deeper than 256 levels");
        // The pointer repeats "/0" for every level, so only its beginning is checked: rfind with
        // position 0 gives 0 exactly when the text starts with that prefix.
        EXPECT_EQ(e.Pointer().rfind("/components/0/label/0/0/", 0), 0u) << e.Pointer();
    }
    // Each template places the next: every file is small, the hierarchy is not.
    for (int i = 0; i < 70; ++i) {
        Write("templates/chain" + std::to_string(i) + ".json",
              R"({"children": [{"template": "templates/chain)" + std::to_string(i + 1) +
                  R"(.json"}]})");
    }
    // Closes the chain with an empty template, so that no file is missing and the depth is the
    // only reason to refuse.
    Write("templates/chain70.json", "{}");
    const int before = Engine::SceneManager::ActiveScene().ObjectCount();
    try {
        Engine::Instantiate(
            Engine::Resources::Load<Engine::ObjectTemplate>("templates/chain0.json"));
        FAIL();
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(e.Reason(), "objects nest deeper than 64 levels (counting those of templates)");
        // The root of chain0 is level 1 and each file adds one, so the root of chain63 is level
        // 64. Its child would be level 65, and the error names the place that asks for it.
        EXPECT_EQ(e.File(), "templates/chain63.json");
        EXPECT_EQ(e.Pointer(), "/children/0");
    }
    Frames(1);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().ObjectCount(), before);
}

// The entry is the JSON of one scene object and the message is the complete text of the error
// expected for it.
struct BadUse {
    const char* name;
    const char* entry;
    const char* message;
};

// Cases print as their name in test names and messages.
void PrintTo(const BadUse& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the constructor that writes prize.json, so the template is there anew for each case.
class TemplateUseRefusalTest : public AuthoredTemplateTest,
                               public ::testing::WithParamInterface<BadUse> {};

TEST_P(TemplateUseRefusalTest, RefusesTheScene) {
    Write("templates/self.json", R"({"children": [{"template": "templates/self.json"}]})");
    Write("modules/data.json", R"({"$type": "AtNumbers"})");
    // The entry is the only object of the scene, which is why the expected pointers into this file
    // begin with /objects/0.
    Write("scenes/s.json", std::string(R"({"objects": [)") + GetParam().entry + "]}");
    try {
        Engine::SceneManager::LoadScene("scenes/s.json");
        FAIL() << GetParam().entry;
    } catch (const Engine::DataError& e) {
        // Compares the whole text: file, pointer and reason. For a template containing itself the
        // file named is the template, as the faulty entry stands there and not in the scene.
        // Rewording an engine message means changing the matching case below.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Each case breaks a single rule. Indices count from 0, for example, so on the Gem with its two
// components index 2 is the first one out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateUseRefusalTest,
    ::testing::Values(
        BadUse{"MissingTemplate", R"({"template": "templates/none.json"})",
               "scenes/s.json at /objects/0/template: the asset \"templates/none.json\" does not "
               "exist"},
        BadUse{"PathLeavingTheAssets", R"({"template": "../templates/prize.json"})",
               "scenes/s.json at /objects/0/template: \"../templates/prize.json\": the path "
               "leaves the assets folder (\"..\" is not allowed)"},
        BadUse{"ContainsItself", R"({"template": "templates/self.json"})",
               "templates/self.json at /children/0/template: the template "
               "\"templates/self.json\" contains itself"},
        BadUse{"OverrideOfUnknownObject",
               R"({"template": "templates/prize.json", "overrides": [{"object": "gm",
                   "component": "AtSpinner"}]})",
               "scenes/s.json at /objects/0/overrides/0/object: the template has no object "
               "with the id \"gm\""},
        BadUse{"OverrideWithoutComponent",
               R"({"template": "templates/prize.json", "overrides": [{"object": "gem",
                   "fields": {"label": "shiny"}}]})",
               "scenes/s.json at /objects/0/overrides/0: an override names the \"component\" "
               "whose fields it sets"},
        BadUse{"OverrideIndexBeyondComponents",
               R"({"template": "templates/prize.json", "overrides": [{"object": "gem",
                   "component": "AtSpinner", "index": 2}]})",
               "scenes/s.json at /objects/0/overrides/0: the object \"Gem\" of the template has "
               "2 AtSpinner component(s), so there is none at index 2"},
        BadUse{"OverrideOfUnknownField",
               R"({"template": "templates/prize.json", "overrides": [{"component": "AtSpinner",
                   "fields": {"sped": 1}}]})",
               "scenes/s.json at /objects/0/overrides/0/fields/sped: unknown field \"sped\" of "
               "AtSpinner (fields: speed, label, partner, sceneTarget)"},
        BadUse{"UnknownInstanceKey",
               R"({"template": "templates/prize.json", "children": [], "tags": "x"})",
               "scenes/s.json at /objects/0/tags: unknown key \"tags\" of a template instance "
               "(keys: template, id, name, tag, active, transform, overrides, components, "
               "children)"}),
    CaseName());

}  // namespace
