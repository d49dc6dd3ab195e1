// The trace's view of the UI labels, on labels made in code: each new
// text is told once, a label hidden and shown again is not told again, and
// what it keeps about labels goes with them (the menus leave a new fading
// copy each time they hide, so a long run would otherwise grow without end).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tools/ui_text_watch.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/ui_text.hpp"
#include "support/engine_fixture.hpp"

namespace {

class UiTextWatchTest : public EngineTest {
protected:
    UiTextWatchTest() {
        watcher.onUiText = [this](const std::string& object, const std::string& text) {
            told.push_back(object + ": " + text);
        };
    }

    Engine::UiText& MakeLabel(const std::string& name, const std::string& text) {
        auto& label = Engine::CreateObject(name).AddComponent<Engine::UiText>();
        label.text = text;
        return label;
    }

    void Frame() {
        Frames(1);
        watcher.AfterFrame();
    }

    Claw::UiTextWatch watcher;
    std::vector<std::string> told;
};

TEST_F(UiTextWatchTest, TellsEachNewTextOnceAndNotAgainAfterTheLabelIsHidden) {
    Engine::UiText& label = MakeLabel("LevelLabel", "LEVEL 1");
    MakeLabel("Blank", "");
    Frame();
    Frame();
    label.Owner().SetActive(false);
    Frame();
    label.Owner().SetActive(true);
    Frame();
    label.text = "LEVEL 2";
    Frame();
    EXPECT_EQ(told, (std::vector<std::string>{"LevelLabel: LEVEL 1", "LevelLabel: LEVEL 2"}));
}

TEST_F(UiTextWatchTest, ForgetsLabelsOnceTheyAreDestroyed) {
    MakeLabel("Kept", "SOUND ON");
    for (int i = 0; i < 50; ++i) {
        Engine::UiText& copy = MakeLabel("FadingCopy", "TAP TO PLAY");
        Frame();
        Engine::Destroy(&copy.Owner());
        Frame();
    }
    EXPECT_EQ(watcher.LabelsWatched(), 1u) << "only the label still alive";
    EXPECT_EQ(told.size(), 51u) << "each copy is a new label, told once";
}

}  // namespace
