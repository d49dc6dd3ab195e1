// The publisher bridge and the stand-in SDK: the SDK brought in once per
// controller, the two reports as JSON lines in the analytics file and the
// log, and the level label beside them.

#include "integrations/publisher/tavrin_sdk_controller.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/presentation/ui_text.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "game/core/level_index_changer.hpp"
#include "game/support/game_fixture.hpp"
#include "sdk/publisher_sdk.hpp"
#include "support/temp_path.hpp"

namespace {

using Quorvale::Ostrel::Common::LevelManagement::Events::LevelCompletedEvent;
using Quorvale::Ostrel::Common::LevelManagement::Events::LevelLoadCompletedEvent;
using Quorvale::Ostrel::Integrations::Tavrin::TavrinSdkController;

// Level events sent over the bus go through a controller to the SDK, which appends a JSON line to
// a temporary file and logs the same text; the tests read both back. A controller gets its SDK
// template while inactive and brings the SDK in once it is switched on. The analytics path is
// static, so the fixture sets it before each test and clears it afterwards.
class PublisherBridgeTest : public GameTest {
protected:
    PublisherBridgeTest() : file(UniqueTempPath("claw_analytics")) {
        Sdk::PublisherSdk::SetAnalyticsFile(file);
    }
    ~PublisherBridgeTest() override {
        // Removing a file that does not exist is not an error, so tests that write no report can
        // end the same way.
        std::filesystem::remove(file);
        Sdk::PublisherSdk::SetAnalyticsFile({});
    }

    TavrinSdkController& MakeController() {
        Engine::SceneObject& object = Engine::CreateObject("Bridge");
        object.SetActive(false);
        auto& controller = object.AddComponent<TavrinSdkController>();
        controller.sdkTemplate = &sdkTemplate;
        object.SetActive(true);
        return controller;
    }
    // Counts SDK objects over every loaded scene, so the result does not depend on which scene
    // holds the instance.
    int SdkObjects() const {
        int count = 0;
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
            for (Engine::SceneObject* o : scene->Objects()) {
                // The comparison yields 0 or 1, which is added to the count.
                count += o->GetComponent<Sdk::PublisherSdk>() != nullptr;
            }
        }
        return count;
    }
    std::vector<std::string> Lines() const {
        // If no report was written the file may not exist. The stream then fails to open, the loop
        // does not run and the result is an empty list.
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path file;
    Engine::ObjectTemplate sdkTemplate{
        "TheSdk", [](Engine::SceneObject& root) { root.AddComponent<Sdk::PublisherSdk>(); }};
};

TEST_F(PublisherBridgeTest, EveryCompletedLoadAndResultBecomesAReportLine) {
    MakeController();
    Frames(1);
    EXPECT_EQ(SdkObjects(), 1);
    Emit(LevelLoadCompletedEvent(-1, 0, false, -1, 0));
    Emit(LevelLoadCompletedEvent(0, 0, true, 0, 0));  // a reload reports again
    Emit(LevelCompletedEvent(0, true, 3));
    const std::vector<std::string> expected = {
        R"({"report":"level_started","level":"Level_0"})",
        R"({"report":"level_started","level":"Level_0"})",
        R"({"report":"level_finished","won":true,"score":3,"level":"Level_0","properties":null})"};
    // The whole list is compared, so the order, the exact text and the absence of extra lines all
    // count.
    EXPECT_EQ(Lines(), expected);
    EXPECT_TRUE(log.Sink().Contains(Engine::Log::Level::Info, expected[2]));
}

TEST_F(PublisherBridgeTest, EachControllerBringsTheSdkInOnceAndASecondOneGoes) {
    MakeController();
    MakeController();
    Frames(1);
    // The second controller goes after it has instantiated the template, so two SDK objects remain
    // even though one controller is left.
    EXPECT_EQ(SdkObjects(), 2) << "the second still instantiated the template";
    Emit(LevelLoadCompletedEvent(-1, 2, false, -1, 0));
    // If both controllers listened, this single event would write two lines.
    EXPECT_EQ(Lines().size(), 1u) << "only the first controller listens";
}

TEST_F(PublisherBridgeTest, WithoutTheSdkReportsAreDroppedWithAWarning) {
    Emit(LevelLoadCompletedEvent(-1, 0, false, -1, 0));  // no controller: nothing listens
    // Calling the SDK directly with no instance in the scene is what produces the warning. The
    // event before it reached no listener, so the count stays at 1.
    Sdk::PublisherSdk::LevelStarted("Level_4");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "report dropped"), 1);
}

TEST_F(PublisherBridgeTest, TheLevelLabelShowsTheVirtualLevelIndexPlusOne) {
    Engine::SceneObject& label = Engine::CreateObject("Label");
    auto& text = label.AddComponent<Engine::UiText>();
    label.AddComponent<Quorvale::Game::Core::LevelIndexChanger>();
    for (auto [virtualIndex, shown] : {std::pair{0, "LEVEL 1"}, std::pair{25, "LEVEL 26"}}) {
        // The second argument is 1 both times while the label changes, so the text must follow the
        // virtual index: 0 gives LEVEL 1 and 25 gives LEVEL 26. The label is updated within the
        // event, before any frame.
        Emit(LevelLoadCompletedEvent(0, 1, false, virtualIndex - 1, virtualIndex));
        EXPECT_EQ(text.text, shown);
    }
}

}  // namespace
