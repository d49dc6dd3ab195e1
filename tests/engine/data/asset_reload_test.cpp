// Live reload: a scene file checked without anything of it coming to life,
// and templates and data assets read again in place, the old contents kept
// when the new file is refused.

#include <gtest/gtest.h>

#include "asset_folder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/asset_reload.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

// Count the hooks of every ArProbe, so that a test can tell whether a component came to life even
// when it has no handle to it.
int g_created = 0;
int g_destroyed = 0;

class ArProbe : public Engine::Component {
public:
    float speed = 1.0f;

protected:
    void OnCreate() override { ++g_created; }
    void OnDestroy() override { ++g_destroyed; }
};

// Has two fields so that a file can hold a good value followed by a bad one, which shows whether a
// refused reload is taken in part.
class ArLook : public Engine::Asset {
public:
    float gloss = 0.5f;
    int layers = 1;
};

// The registered names are what the files use: the type under "$type" and the fields as keys. They
// also appear in the paths of the expected errors.
ENGINE_REGISTER_COMPONENT(ArProbe, field("speed", &ArProbe::speed));
ENGINE_REGISTER_ASSET(ArLook, field("gloss", &ArLook::gloss), field("layers", &ArLook::layers));

class AssetReloadTest : public AssetFolderTest {
protected:
    // The counters are globals and outlive a test, so each test starts them again from zero.
    AssetReloadTest() { g_created = g_destroyed = 0; }

    // The DataError's text, or empty when none was raised.
    template <class F>
    static std::string Refusal(F&& f) {
        // Only a DataError becomes text; an exception of another type escapes and fails the test.
        // The text is copied into the returned string before the exception object is gone.
        try {
            f();
        } catch (const Engine::DataError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(AssetReloadTest, ACheckedSceneBuildsNothingThatLivesAndABadOneIsNamedWithThePlace) {
    Write("levels/good.json", R"({"objects": [{"name": "A", "components": [{"$type": "ArProbe"}],
                                                "children": [{"name": "B"}]}]})");
    Write("levels/bad.json", R"({"objects": [{"name": "A"},
                                              {"name": "B", "components": [{"$type": "ArProbe",
                                                                             "speed": "fast"}]}]})");
    // Taken before the check, so that objects left in the active scene by either the good or the
    // bad file would show up in the later comparison.
    const std::size_t objectsBefore = Engine::SceneManager::ActiveScene().Objects().size();
    EXPECT_EQ(Refusal([] { Engine::Resources::CheckScene("levels/good.json"); }), "");
    // The place is a path into the JSON with indices from zero: the second object, its first
    // component, the field speed.
    EXPECT_NE(Refusal([] {
                  Engine::Resources::CheckScene("levels/bad.json");
              }).find("levels/bad.json at /objects/1/components/0/speed"),
              std::string::npos);
    EXPECT_NE(
        Refusal([] { Engine::Resources::CheckScene("levels/none.json"); }).find("levels/none.json"),
        std::string::npos);
    // Runs a frame so that anything the check had queued for later would come up now and be
    // counted.
    runtime->Tick();
    EXPECT_EQ(g_created, 0) << "no component of a checked scene is brought up";
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Objects().size(), objectsBefore);
    // The checked scene must not be left among the loaded ones either, where it would count as
    // open.
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        EXPECT_NE(scene->Path(), "levels/good.json");
    }
}

TEST_F(AssetReloadTest, ATemplateTakesItsNewContentsInPlaceAndKeepsThemWhenTheFileIsRefused) {
    Write("templates/toy.json",
          R"({"name": "Toy", "components": [{"$type": "ArProbe", "speed": 2}]})");
    auto& toy = Engine::Resources::Load<Engine::ObjectTemplate>("templates/toy.json");
    // Reads the speed from a new instance each time, as the template's contents show only in what
    // it builds. Each call also raises g_created.
    const auto speedOf = [&toy] { return Engine::Instantiate(toy).GetComponent<ArProbe>()->speed; };
    EXPECT_EQ(speedOf(), 2.0f);

    Write("templates/toy.json",
          R"({"name": "Toy", "components": [{"$type": "ArProbe", "speed": 5}]})");
    // Instances made after this take the new speed, while the address of the template stays the
    // same, so the reference toy needs no renewal.
    Engine::Resources::Reload("templates/toy.json");
    EXPECT_EQ(&Engine::Resources::Load<Engine::ObjectTemplate>("templates/toy.json"), &toy)
        << "the same object: references to it stay valid";
    EXPECT_EQ(speedOf(), 5.0f);

    // Read after the last speedOf call and compared before the next one, since those instances
    // count as created too.
    const int createdBefore = g_created;
    // Three kinds of refusal: a component type that is not registered, JSON that breaks off, and a
    // file that now names a data asset type where a template was loaded.
    for (const char* bad : {R"({"name": "Toy", "components": [{"$type": "Nope"}]})",
                            R"({"name": "Toy", "components": [)", R"({"$type": "ArLook"})"}) {
        Write("templates/toy.json", bad);
        EXPECT_NE(Refusal([] {
                      Engine::Resources::Reload("templates/toy.json");
                  }).find("templates/toy.json"),
                  std::string::npos)
            << bad;
    }
    EXPECT_EQ(g_created, createdBefore) << "the check of the template brought nothing up";
    EXPECT_EQ(speedOf(), 5.0f) << "a refused file changes nothing";
}

TEST_F(AssetReloadTest, ADataAssetTakesTheFieldsOfItsFileInPlaceAndNothingOfARefusedOne) {
    Write("looks/shiny.json", R"({"$type": "ArLook", "gloss": 0.9, "layers": 3})");
    auto& look = Engine::Resources::Load<ArLook>("looks/shiny.json");
    Write("looks/shiny.json", R"({"$type": "ArLook", "gloss": 0.2, "layers": 4})");
    Engine::Resources::Reload("looks/shiny.json");
    EXPECT_EQ(look.gloss, 0.2f);
    EXPECT_EQ(look.layers, 4);

    // A bad value after a good one: nothing of the file is taken.
    Write("looks/shiny.json", R"({"$type": "ArLook", "gloss": 0.7, "layers": "many"})");
    // The gloss of 0.7 is valid and stands before the bad layers, yet it must not arrive: the
    // checks below still find 0.2 and 4.
    EXPECT_NE(Refusal([] {
                  Engine::Resources::Reload("looks/shiny.json");
              }).find("looks/shiny.json at /layers"),
              std::string::npos);
    // The loaded object is an ArLook and is referred to as one, so a file that changes the type
    // cannot be taken in place and is refused.
    Write("looks/shiny.json", R"({"$type": "ArProbe"})");
    EXPECT_NE(
        Refusal([] { Engine::Resources::Reload("looks/shiny.json"); }).find("keep its \"$type\""),
        std::string::npos);
    EXPECT_EQ(look.gloss, 0.2f);
    EXPECT_EQ(look.layers, 4);
    // Reload works only on assets already loaded; for another path it raises an error instead of
    // loading the file.
    EXPECT_NE(Refusal([] { Engine::Resources::Reload("looks/other.json"); }).find("not loaded"),
              std::string::npos);
}

}  // namespace
