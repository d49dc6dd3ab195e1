// The menu stack: what is shown through a run, the error lines, the menu
// parent, and duplicate managers and menus.

#include "game/core/menu_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/core/menu.hpp"
#include "game/events/menu_stack_changed_event.hpp"
#include "game/menus/die_screen.hpp"
#include "game/menus/game_menu.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/win_screen.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using namespace Quorvale::Game;
using Core::MenuManager;

// Builds a template whose root carries a single T, so a manager can make each kind of menu without
// authored content.
template <class T>
Engine::ObjectTemplate MenuTemplate(const char* name) {
    return Engine::ObjectTemplate(name, [](Engine::SceneObject& root) { root.AddComponent<T>(); });
}

class MenuManagerTest : public GameTest {
protected:
    MenuManagerTest() {
        // An empty scene is enough, since the menus come from the templates. Registering it by
        // name also lets a test load it a second time.
        Engine::SceneManager::RegisterBuilder("test/menus", [](Engine::Scene&) {});
        Engine::SceneManager::LoadScene("test/menus");
    }

    // Makes a live manager with the main menu and the first `others` of game, win and die, in that
    // order, so 1 leaves out both outcome screens. `others` must not exceed 3, the size of the
    // array below. One frame has run by the time it returns.
    MenuManager& MakeManager(Engine::Transform* parent = nullptr, int others = 3) {
        // Created inactive, so that its fields are set before its OnCreate, as
        // when it is authored.
        Engine::SceneObject& object = Engine::CreateObject("MenuManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<MenuManager>();
        manager.menuParent = parent;
        manager.mainMenuTemplate = &mainTemplate;
        Engine::ObjectTemplate* templates[] = {&gameTemplate, &winTemplate, &dieTemplate};
        for (int i = 0; i < others; ++i) {
            manager.otherMenuTemplates.emplace_back(templates[i]);
        }
        object.SetActive(true);
        Frames(1);
        return manager;
    }

    // The stack, bottom first, as menu names, and the one shown.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& menu : MenuManager::Instance()->MenuStack()) {
            // An entry whose menu is gone is listed as "-" rather than followed.
            names.push_back(menu ? menu->Owner().Name() : "-");
        }
        return names;
    }
    // Names the active menus in the fixed order main, game, win, die, whatever their order in the
    // stack. A menu that was never made has no instance and is skipped. More than one name in the
    // result means that a covered menu was not hidden.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (Core::Menu<>* menu : {static_cast<Core::Menu<>*>(Menus::MainMenu::Instance()),
                                   static_cast<Core::Menu<>*>(Menus::GameMenu::Instance()),
                                   static_cast<Core::Menu<>*>(Menus::WinScreen::Instance()),
                                   static_cast<Core::Menu<>*>(Menus::DieScreen::Instance())}) {
            if (menu != nullptr && menu->Owner().ActiveSelf()) {
                names.push_back(menu->Owner().Name());
            }
        }
        return names;
    }
    // Press and release both come before the frame, so a single frame is given the whole tap.
    void Tap() {
        pointer->Press({10, 10});
        pointer->Release();
        Frames(1);
    }

    // The manager is handed the address of its main template, so the templates are members and
    // outlast the call to MakeManager.
    Engine::ObjectTemplate mainTemplate = MenuTemplate<Menus::MainMenu>("Main");
    Engine::ObjectTemplate gameTemplate = MenuTemplate<Menus::GameMenu>("Game");
    Engine::ObjectTemplate winTemplate = MenuTemplate<Menus::WinScreen>("Win");
    Engine::ObjectTemplate dieTemplate = MenuTemplate<Menus::DieScreen>("Die");
};

using Names = std::vector<std::string>;

TEST_F(MenuManagerTest, ARunGrowsTheStackAsTheTableShows) {
    MakeManager();
    EXPECT_EQ(Stack(), (Names{"Main"}));
    EXPECT_EQ(Shown(), (Names{"Main"})) << "the other menus start hidden";
    Tap();
    EXPECT_EQ(Stack(), (Names{"Main", "Game"}));
    EXPECT_EQ(Shown(), (Names{"Game"}));
    Menus::WinScreen::Open();
    EXPECT_EQ(Stack(), (Names{"Main", "Game", "Win"}));
    EXPECT_EQ(Shown(), (Names{"Win"}));
    // Going back takes Win off the top, which uncovers Game and shows it again.
    Menus::WinScreen::Instance()->OnBackPressed();
    EXPECT_EQ(Shown(), (Names{"Game"}));
    // Opening a menu that is already lower down does not unwind to it. The same Main instance gets
    // a second entry on top, so one menu can stand in the stack twice.
    Menus::MainMenu::Open();
    EXPECT_EQ(Stack(), (Names{"Main", "Game", "Main"}));
    EXPECT_EQ(Shown(), (Names{"Main"}));
    Frames(1);
    Tap();
    EXPECT_EQ(Stack(), (Names{"Main", "Game", "Main", "Game"})) << "two entries per level";
    EXPECT_EQ(Shown(), (Names{"Game"}));
    EXPECT_EQ(Errors(), 0);
}

// Tools follow the stack through its event: one per change, sent once the
// stack has changed, and none for a refused open or close. The outcome
// screens say how the level ended; the other menus say nothing.
int g_stackChanges = 0;
// Kept outside the fixture because the listener is bound to a plain function, which has no object
// to store its results in. The test resets both before it starts listening.
std::vector<std::string> g_stackSeen;

// Reads the size from the manager at the moment the event arrives. If the event were sent before
// the change, the old size would be recorded and the sequence below would not match.
void CountStackChange(Quorvale::Ostrel::Common::EventBus::EventSender,
                      const Events::MenuStackChangedEvent&) {
    ++g_stackChanges;
    g_stackSeen.push_back(std::to_string(MenuManager::Instance()->MenuStack().size()));
}

TEST_F(MenuManagerTest, EachChangeOfTheStackIsAnnouncedAfterItHappened) {
    using Bus = Quorvale::Ostrel::Common::EventBus::EventBus<Events::MenuStackChangedEvent>;
    const auto listener = Quorvale::Ostrel::Common::EventBus::EventListener<
        Events::MenuStackChangedEvent>::Of<&CountStackChange>();
    g_stackChanges = 0;
    g_stackSeen.clear();
    // Listening starts before the manager exists, so that the opening of the main menu is counted
    // too.
    Bus::AddListener(listener);
    MakeManager();
    Menus::WinScreen::Open();
    MenuManager::Instance()->CloseMenu();
    MenuManager::Instance()->OpenMenu(nullptr);
    MenuManager::Instance()->CloseMenu();
    MenuManager::Instance()->CloseMenu();
    Bus::RemoveListener(listener);
    // Main makes 1, Win makes 2, and closing Win makes 1. The null open is refused and adds
    // nothing. The next close makes 0, and the last finds the stack empty and adds nothing: four
    // events for six steps.
    EXPECT_EQ(g_stackSeen, (Names{"1", "2", "1", "0"}));
    EXPECT_EQ(g_stackChanges, 4);
    using Core::LevelOutcome;
    EXPECT_EQ(Menus::WinScreen::Instance()->Outcome(), LevelOutcome::Won);
    EXPECT_EQ(Menus::DieScreen::Instance()->Outcome(), LevelOutcome::Lost);
    EXPECT_EQ(Menus::MainMenu::Instance()->Outcome(), LevelOutcome::None);
    EXPECT_EQ(Menus::GameMenu::Instance()->Outcome(), LevelOutcome::None);
}

TEST_F(MenuManagerTest, WithoutAParentTheMenusGoUnderANewMenusObjectKeptAcrossLoads) {
    MakeManager(nullptr);
    Engine::Transform* parent = Menus::MainMenu::Instance()->GetTransform().Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Owner().Name(), "Menus");
    // The main menu and the three others all hang under the one object.
    EXPECT_EQ(parent->ChildCount(), 4);
    // Being in the persistent scene is what carries the menus through the load below, which
    // replaces the active scene.
    EXPECT_EQ(&parent->Owner().GetScene(), &Engine::SceneManager::PersistentScene());
    Engine::SceneManager::LoadScene("test/menus");
    Frames(1);
    EXPECT_NE(Menus::DieScreen::Instance(), nullptr) << "menus survive scene loads";
    EXPECT_NE(MenuManager::Instance(), nullptr);
}

// The stack starts with Main alone, so the first close empties it without an error and the second
// is the one refused. The null open is refused as well and must leave the stack empty.
TEST_F(MenuManagerTest, ClosingTheLastMenuShowsNothingAndClosingAgainIsAnError) {
    MakeManager();
    MenuManager::Instance()->CloseMenu();
    EXPECT_TRUE(Shown().empty());
    MenuManager::Instance()->CloseMenu();
    EXPECT_TRUE(log.Sink().Contains(Engine::Log::Level::Error,
                                    "MENUMANAGER CloseMenu ERROR: No menus in stack!"));
    MenuManager::Instance()->OpenMenu(nullptr);
    EXPECT_TRUE(
        log.Sink().Contains(Engine::Log::Level::Error, "MENUMANAGER OpenMenu ERROR: invalid menu"));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(MenuManagerTest, ASecondManagerOrMenuDestroysItselfAndLeavesTheFirst) {
    MenuManager& first = MakeManager();
    Core::Menu<>* firstDie = Menus::DieScreen::Instance();
    Engine::CreateObject("Second").AddComponent<MenuManager>();
    Engine::Instantiate(dieTemplate);
    // The duplicates get a frame to go before the scene is searched for them.
    Frames(1);
    EXPECT_EQ(MenuManager::Instance(), &first);
    EXPECT_EQ(Menus::DieScreen::Instance(), firstDie);
    int managers = 0;
    for (Engine::SceneObject* o : Engine::SceneManager::ActiveScene().Objects()) {
        managers += o->GetComponent<MenuManager>() != nullptr;
        EXPECT_EQ(o->GetComponent<Menus::DieScreen>(), nullptr) << "the duplicate menu went";
    }
    EXPECT_EQ(managers, 0) << "the first lives in the persistent scene, the second went";
}

// Covers two ways for Open to find nothing to work with: first no manager at all, then a manager
// that was given no win screen. Neither may log an error or touch the stack.
TEST_F(MenuManagerTest, OpeningWithoutAManagerOrAnInstanceDoesNothing) {
    Menus::WinScreen::Open();
    EXPECT_EQ(Errors(), 0);
    MakeManager(nullptr, 1);  // no victory or defeat screen
    Menus::WinScreen::Open();
    EXPECT_EQ(Stack(), (Names{"Main"}));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
