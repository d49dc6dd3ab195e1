// Scenes built ahead of their loads (SceneManager::PrepareScene): built in
// parts over frames without being seen, brought up by the load in the frame
// it would have come up anyway, and never standing in for a changed or
// refused file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_folder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

namespace Scenes = Engine::SceneManager;

// Holds the probes' calls in the order they happen, so a test can compare a whole sequence. It
// outlives a single test, which is why the fixture's constructor empties it.
std::vector<std::string> g_calls;

// Notes its first callback and each of its updates by its label.
class PrepProbe : public Engine::Component {
public:
    std::string label;

protected:
    void OnCreate() override { g_calls.push_back("create " + label); }
    void Update() override { g_calls.push_back("update " + label); }
};

// Registering the field is what lets the scenes built by SceneOf set "label"; a key that is not
// registered, such as "x" further down, makes the file refused.
ENGINE_REGISTER_COMPONENT(PrepProbe, field("label", &PrepProbe::label));

// A scene of `count` root objects, each with a probe labelled by its index.
std::string SceneOf(int count, const std::string& prefix = "") {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every entry but the first. SceneOf(2, "old ") gives two objects
        // named "O" whose probes are labelled "old 0" and "old 1".
        text += (i > 0 ? "," : "") + std::string(R"({"name": "O", "components": [)") +
                R"({"$type": "PrepProbe", "label": ")" + prefix + std::to_string(i) + R"("}]})";
    }
    return text + "]}";
}

class ScenePreparationTest : public AssetFolderTest {
protected:
    ScenePreparationTest() { g_calls.clear(); }

    int Creates() const {
        int n = 0;
        for (const std::string& call : g_calls) {
            // rfind with position 0 can match at the very front and nowhere else, so this is a
            // prefix test and the "update " entries are not counted.
            n += call.rfind("create ", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ScenePreparationTest, IsBuiltInPartsUnseenAndComesUpWholeInTheFrameOfItsLoad) {
    // Two full portions and ten objects left over, which makes the three parts expected below.
    const int objects = 2 * Scenes::PreparedObjectsPerFrame + 10;
    Write("scenes/level.json", SceneOf(objects));
    Scenes::PrepareScene("scenes/level.json");
    // Taken as a baseline, so that the checks compare growth and parts counted earlier do not
    // matter.
    const std::uint64_t partsBefore = Scenes::PreparedPartsBuilt();
    Frames(1);
    EXPECT_EQ(Scenes::PreparedPartsBuilt(), partsBefore + 1);
    EXPECT_GT(Scenes::PreparedObjectCount(), 0);
    // Five frames have now run, two more than the three parts need, so a part built too many would
    // show in the count.
    Frames(4);
    EXPECT_EQ(Scenes::PreparedPartsBuilt(), partsBefore + 3) << "three parts, then nothing";
    EXPECT_EQ(Scenes::FindScene("scenes/level.json"), nullptr) << "not listed before its load";
    EXPECT_EQ(Creates(), 0) << "no callbacks before its load";

    const Engine::AsyncOperation load =
        Scenes::LoadSceneAsync("scenes/level.json", Engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(load.IsDone());
    ASSERT_NE(load.LoadedScene(), nullptr);
    EXPECT_EQ(load.LoadedScene()->ObjectCount(), objects);
    EXPECT_EQ(Scenes::PreparedObjectCount(), 0);
    ASSERT_EQ(Creates(), objects);
    for (int i = 0; i < objects; ++i) {
        // Comparing by index from the front also demands that no update is noted before or between
        // the first callbacks.
        EXPECT_EQ(g_calls[static_cast<std::size_t>(i)], "create " + std::to_string(i))
            << "in attach order";
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ScenePreparationTest, ItsComponentsUpdateAfterThoseMadeWhileItWaited) {
    Write("scenes/level.json", SceneOf(1, "prepared "));
    Scenes::PrepareScene("scenes/level.json");
    Frames(2);
    // Made after the scene was prepared but before it is loaded, so the order checked below
    // follows when components come up and not when they were built.
    Engine::SceneObject& early = Scenes::ActiveScene().CreateObject("Early");
    early.AddComponent<PrepProbe>().label = "made meanwhile";
    Scenes::LoadSceneAsync("scenes/level.json", Engine::LoadSceneMode::Additive);
    Frames(1);
    // Drops the "create" entries and anything noted in the frame of the load, which leaves two
    // plain frames to compare.
    g_calls.clear();
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update made meanwhile", "update prepared 0",
                                                 "update made meanwhile", "update prepared 0"}));
}

TEST_F(ScenePreparationTest, AChangedOrRefusedFileIsReadAgainByItsLoad) {
    Write("scenes/changed.json", SceneOf(2, "old "));
    Write("scenes/bad.json", R"({"objects": [{"components": [{"$type": "PrepProbe", "x": 1}]}]})");
    Scenes::PrepareScene("scenes/changed.json");
    Scenes::PrepareScene("scenes/bad.json");
    Frames(3);
    EXPECT_EQ(Errors(), 0) << "a refused file is left to its load to report";

    // The prepared scene had two objects labelled "old "; three labelled "new " can come only from
    // reading the file again.
    Write("scenes/changed.json", SceneOf(3, "new "));
    Scenes::LoadScene("scenes/changed.json");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create new 0", "create new 1", "create new 2"}));
    const Engine::AsyncOperation bad = Scenes::LoadSceneAsync("scenes/bad.json");
    Frames(1);
    EXPECT_TRUE(bad.Failed());
    // A count of exactly one covers both halves: the preparation logged nothing and the load
    // reported the refusal once.
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Error,
                               "scenes/bad.json at /objects/0/components/0/x: unknown field"),
              1);
}

}  // namespace
