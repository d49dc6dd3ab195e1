/*
 * Checks the UI from layout through drawing to clicks, on a canvas whose reference size matches
 * the 540 x 960 test screen. Tests build elements under the fixture's canvas, then read their
 * rects, collect draw items, or play a hand-driven pointer through frames. A click runs a
 * listener, or an action found by name in a registry that is shared by the whole process, which is
 * why handlers are taken out again after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_draw_list.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/runtime.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

class UiTest : public EngineTest {
protected:
    UiTest() {
        runtime->SetPointerSource(pointer);
        SceneObject& c = CreateObject("Canvas");
        canvas = &c.AddComponent<Canvas>();
    }
    // The handler registered as Count captures the fixture. Left in the registry it would point at
    // a dead object once the test is over.
    ~UiTest() override { UiActions::Unregister("Count"); }

    SceneObject& Element(const char* name, Vec2 size, Vec2 offset = {},
                         Transform* parent = nullptr) {
        SceneObject& o = CreateObject(name, parent != nullptr ? parent : &canvas->GetTransform());
        auto& e = o.AddComponent<UiElement>();
        e.size = size;
        e.offset = offset;
        return o;
    }
    UiButton& Button(const char* name, Vec2 size, Vec2 offset = {}, Transform* parent = nullptr) {
        SceneObject& o = Element(name, size, offset, parent);
        o.AddComponent<UiImage>();
        auto& b = o.AddComponent<UiButton>();
        // Buttons share one action by default. A test that wants clicks counted has to register
        // Count itself.
        b.action = "Count";
        return b;
    }
    // Presses in one frame and lets go in the next, so the button sees two separate samples. The
    // move comes before the release, which makes up the place where the release happens.
    void Tap(Vec2 down, Vec2 up) {
        pointer->Press(down);
        Frames(1);
        pointer->MoveTo(up);
        pointer->Release();
        Frames(1);
    }

    // Initialised here, so it exists before the constructor body hands it to the runtime. Sharing
    // it lets the tests keep steering the source the runtime reads.
    std::shared_ptr<ManualPointer> pointer = std::make_shared<ManualPointer>();
    Canvas* canvas;
    int clicks = 0;
};

TEST_F(UiTest, LayoutScalesTheReferenceResolutionToTheScreen) {
    SceneObject& centred = Element("centred", {200, 80});
    SceneObject& bar = Element("bar", {0, 120});
    auto* e = bar.GetComponent<UiElement>();
    e->anchorMin = {0, 0};
    e->anchorMax = {1, 0};
    e->pivot = {0.5f, 0};
    // Centred on 540 x 960: (540 - 200) / 2 = 170 and (960 - 80) / 2 = 440.
    EXPECT_EQ(centred.GetComponent<UiElement>()->ScreenRect(), (UiRect{170, 440, 200, 80}));
    // The anchors span the full width, so the size's 0 adds nothing to 540. The pivot sits on the
    // bottom edge.
    EXPECT_EQ(e->ScreenRect(), (UiRect{0, 0, 540, 120}));

    Screen::SetSize({1080, 1920});  // same shape, twice the pixels
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(centred.GetComponent<UiElement>()->ScreenRect(), (UiRect{340, 880, 400, 160}));
    EXPECT_EQ(e->ScreenRect(), (UiRect{0, 0, 1080, 240}));

    // A child laid out in its parent's rect.
    SceneObject& child = Element("child", {20, 20}, {}, &bar.GetTransform());
    auto* ce = child.GetComponent<UiElement>();
    ce->anchorMin = ce->anchorMax = {1, 1};
    ce->pivot = {1, 1};
    ce->offset = {-10, -10};
    // The parent's top right corner is at {1080, 240}. At scale 2 the offset of -10 becomes -20
    // and the size of 20 becomes 40, which puts the child at {1020, 180}.
    EXPECT_EQ(ce->ScreenRect(), (UiRect{1080 - 20 - 40, 240 - 20 - 40, 40, 40}));
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheHierarchy) {
    SceneObject& panel = Element("panel", {300, 300});
    panel.AddComponent<UiGroup>().alpha = 0.5f;
    SceneObject& inner = Element("inner", {100, 100}, {}, &panel.GetTransform());
    inner.AddComponent<UiGroup>().alpha = 0.5f;
    auto& label = inner.AddComponent<UiText>();
    label.text = "LEVEL 1";
    label.color = {1, 1, 1, 0.8f};
    // Added after the label on purpose: the image still comes out first below, because the order
    // follows the hierarchy and not the time a component was added.
    panel.AddComponent<UiImage>();
    EXPECT_FLOAT_EQ(inner.GetComponent<UiElement>()->EffectiveAlpha(), 0.25f);
    UiGroup& second = inner.AddComponent<UiGroup>();
    second.alpha = 0.5f;
    EXPECT_FLOAT_EQ(inner.GetComponent<UiElement>()->EffectiveAlpha(), 0.125f)
        << "every group of an object counts";
    // Back to two groups, so the label's expected alpha is 0.8 x 0.5 x 0.5 = 0.2.
    DestroyImmediate(&second);

    std::vector<UiDrawItem> items;
    UiDrawList::Collect(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "LEVEL 1");
    EXPECT_FLOAT_EQ(items[1].color.a, 0.8f * 0.25f);

    panel.GetComponent<UiGroup>()->alpha = 0.0f;
    // The vector still holds two items. Collect replaces its contents and does not append.
    UiDrawList::Collect(items);
    EXPECT_TRUE(items.empty()) << "fully transparent items are not drawn";
    panel.GetComponent<UiGroup>()->alpha = 1.0f;
    // Leaves the panel's own image as the one item.
    inner.SetActive(false);
    UiDrawList::Collect(items);
    EXPECT_EQ(items.size(), 1u) << "inactive objects are not drawn";
}

TEST_F(UiTest, CanvasesComeInSortOrderThenInTheOrderTheyCameUp) {
    // The fixture's canvas has order 0 and came up first.
    std::vector<Canvas*> made{canvas};
    // Index 0 is the fixture's canvas, so these become 1 to 5: order -1 is index 3, order 0 is 0,
    // 2 and 5, and order 2 is 1 and 4.
    for (const int order : {2, 0, -1, 2, 0}) {
        Canvas& c = CreateObject("Canvas").AddComponent<Canvas>();
        c.sortOrder = order;
        made.push_back(&c);
    }
    std::vector<Canvas*> all;
    Canvas::AllInto(all);
    EXPECT_EQ(all, (std::vector<Canvas*>{made[3], made[0], made[2], made[5], made[1], made[4]}));
    // Again after one is re-enabled: it now comes last among its equals.
    made[0]->SetEnabled(false);
    // Enabling counts as coming up anew, so index 0 moves behind 2 and 5 but stays ahead of the
    // canvases of order 2.
    made[0]->SetEnabled(true);
    Canvas::AllInto(all);
    EXPECT_EQ(all, (std::vector<Canvas*>{made[3], made[2], made[5], made[0], made[1], made[4]}));
}

struct TapCase {
    const char* name;
    Vec2 down, up;
    int clicks;
};

// Cases print as their name in test names and messages.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture base is already a test class, so just the parameter interface is added;
// TestWithParam would bring in a second one.
class UiTapTest : public UiTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UiTapTest, ClicksOnlyWhenPressAndReleaseAreInside) {
    UiActions::Register("Count", [this] { ++clicks; });
    Button("button", {200, 100});  // x 170..370, y 430..530
    Tap(GetParam().down, GetParam().up);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// OnTheEdge presses on one corner of the rect and releases on the opposite one: the borders belong
// to the button on all four sides.
INSTANTIATE_TEST_SUITE_P(Taps, UiTapTest,
                         ::testing::Values(TapCase{"Inside", {270, 480}, {280, 490}, 1},
                                           TapCase{"Outside", {50, 50}, {50, 50}, 0},
                                           TapCase{"PressedOutside", {50, 50}, {270, 480}, 0},
                                           TapCase{"ReleasedOutside", {270, 480}, {50, 50}, 0},
                                           TapCase{"OnTheEdge", {170, 430}, {370, 530}, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, QuickTapWithinOneFrameClicks) {
    UiActions::Register("Count", [this] { ++clicks; });
    Button("button", {200, 100});
    pointer->Press({270, 480});
    // No frame runs between press and release, so the button never sees the pointer held and must
    // act on what happened since the last sample.
    pointer->Release();
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InactiveHiddenAndBlockedButtonsTakeNoClicks) {
    UiActions::Register("Count", [this] { ++clicks; });
    UiButton& b = Button("button", {200, 100});
    b.Owner().SetActive(false);
    Tap({270, 480}, {270, 480});
    b.Owner().SetActive(true);
    // Here the button itself is active again and the canvas above it is what blocks the click.
    canvas->SetEnabled(false);
    Tap({270, 480}, {270, 480});
    canvas->SetEnabled(true);
    b.Owner().AddComponent<UiGroup>().interactable = false;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 0);
    b.Owner().GetComponent<UiGroup>()->interactable = true;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    // The first group allows clicks at this point, so the block comes from the second one alone.
    UiGroup& blocking = b.Owner().AddComponent<UiGroup>();
    blocking.interactable = false;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1) << "a second group on the object blocks too";
    DestroyImmediate(&blocking);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, TheTopmostButtonWins) {
    int below = 0;
    UiActions::Register("Count", [this] { ++clicks; });
    UiButton& under = Button("under", {400, 400});
    // Without an action a click on this button reaches the listener alone and cannot raise the
    // shared count.
    under.action.clear();
    under.AddListener([&] { ++below; });
    Button("over", {100, 100});  // later sibling: drawn on top
    // Inside both rects: the large one covers x 70..470, y 280..680, the small one x 220..320, y
    // 430..530. The click must not pass through to the one below.
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);
    Tap({100, 300}, {100, 300});  // only the big one is there
    EXPECT_EQ(below, 1);
}

// Stands in for a game screen: one method that counts its calls and one that throws.
class WinScreenLike : public Component {
public:
    int presses = 0;
    void OnNextLevelPressed() { ++presses; }
    void Fail() { throw std::runtime_error("next level failed"); }
};

TEST_F(UiTest, ButtonsCallComponentMethodsByName) {
    UiActions::RegisterMethod<WinScreenLike>("OnNextLevelPressed",
                                             &WinScreenLike::OnNextLevelPressed);
    UiActions::RegisterMethod<WinScreenLike>("FailForTest", &WinScreenLike::Fail);
    SceneObject& screen = CreateObject("WinScreen");
    auto& win = screen.AddComponent<WinScreenLike>();
    UiButton& next = Button("next", {200, 100});
    next.action = "OnNextLevelPressed";
    // With a target set, the action is looked up among the methods bound for the components of
    // that object.
    next.target = &screen;
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(win.presses, 1);

    next.action = "FailForTest";
    // The exception must end as a logged error. If it escaped, it would leave Frames and end the
    // test.
    Tap({270, 480}, {270, 480});
    EXPECT_TRUE(log.Sink().Contains(Log::Level::Error, "next level failed"));

    next.action = "NoSuchMethod";
    Tap({270, 480}, {270, 480});
    EXPECT_TRUE(log.Sink().Contains(
        Log::Level::Error,
        "UI action \"NoSuchMethod\" is not bound for any component of \"WinScreen\"."));
    // Without a target the name is looked up among the plain actions, which gives a different
    // message.
    next.target = nullptr;
    next.action = "NotRegistered";
    Tap({270, 480}, {270, 480});
    EXPECT_TRUE(
        log.Sink().Contains(Log::Level::Error, "UI action \"NotRegistered\" is not registered."));
}

}  // namespace
