// What a player feels beside the game's own behaviour: the sounds made
// ahead of the game, the grab's sound,
// squash and vibration (silent when muted), a toy bouncing as it lands in
// the cart, the camera's jolt at an obstacle, a menu fading and sliding in,
// and the level label's pop.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/transform.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/presentation/camera.hpp"
#include "engine/presentation/camera_brain.hpp"
#include "engine/presentation/haptics.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "game/events/gripper_went_up_event.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/events/toy_collected_event.hpp"
#include "game/feedback/basket_feedback.hpp"
#include "game/feedback/camera_shake.hpp"
#include "game/feedback/game_sounds.hpp"
#include "game/feedback/game_sounds_ahead.hpp"
#include "game/feedback/gripper_feedback.hpp"
#include "game/feedback/menu_transition.hpp"
#include "game/feedback/mute_toggle.hpp"
#include "game/feedback/sound_settings.hpp"
#include "game/feedback/text_pop.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using namespace Quorvale::Game;
using Engine::Vec3;

// Root mean square of the samples. Squaring keeps positive and negative halves of a wave from
// cancelling: 0.3 and -0.4 give sqrt((0.09 + 0.16) / 2), about 0.35. The sum is a double so that
// thousands of tiny squares are not lost to rounding, and an empty mix counts as silence instead
// of dividing by zero.
float Loudness(const std::vector<float>& mix) {
    double sum = 0.0;
    for (float s : mix) {
        sum += static_cast<double>(s) * s;
    }
    return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mix.size()));
}

class GripperFeel : public GameTest {
protected:
    GripperFeel() {
        // Preferences are kept in memory, so the mute switch thrown by a test does not reach
        // stored settings.
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
        audio = Engine::Audio::Open(Engine::AudioBackend::Loopback);
        Feedback::AddGameSounds();
        Engine::SceneObject& gripper = Engine::CreateObject("Gripper");
        // Held inactive until the feedback has its model, so that it does not come alive without
        // one.
        gripper.SetActive(false);
        model = &Engine::CreateObject("Claw", &gripper.GetTransform()).GetTransform();
        // A scale other than 1 shows whether the spring returns to the model's own size: the claw
        // must dip below 1.1 and come back to 1.2, not to 1.
        model->SetLocalScale({1.2f, 1.2f, 1.2f});
        gripper.AddComponent<Feedback::GripperFeedback>().model = model;
        gripper.SetActive(true);
        toy = &Engine::CreateObject("Toy");
    }
    // The factory is set through a static call and would outlast this fixture, so it is taken back
    // here.
    ~GripperFeel() override { Engine::Preferences::SetStorageFactory(nullptr); }

    // Whether the loopback device opened. Checks that listen to a rendered mix depend on it; those
    // that count requests do not.
    bool audio = false;
    Engine::Transform* model;
    Engine::SceneObject* toy;
};

TEST_F(GripperFeel, AGrabIsHeardFeltAndSeenAndMutedItIsSilent) {
    if (!audio) {
        GTEST_SKIP() << "no OpenAL loopback device";
    }
    // Silence first, so that the loudness after the event can only come from the grab.
    EXPECT_EQ(Loudness(Engine::Audio::RenderMix(1024)), 0.0f);
    Emit(Events::ToyCollectedEvent(toy));
    EXPECT_GT(Loudness(Engine::Audio::RenderMix(2048)), 0.02f) << "the grab is heard";
    EXPECT_EQ(Engine::Haptics::Requested(), 1);
    Frames(4);
    EXPECT_LT(model->LocalScale().y, 1.1f) << "the claw squashes";
    Frames(40);
    EXPECT_NEAR(model->LocalScale().y, 1.2f, 1e-3f) << "and springs back";

    Engine::SceneObject& button = Engine::CreateObject("Sound");
    button.AddComponent<Feedback::MuteToggle>().Toggle();
    EXPECT_TRUE(Feedback::SoundMuted.Value()) << "kept in the preferences";
    Engine::Audio::RenderMix(44100);  // the grab and the toggle are over
    Emit(Events::ToyCollectedEvent(toy));
    EXPECT_EQ(Loudness(Engine::Audio::RenderMix(2048)), 0.0f) << "muted: silent";
    // The count runs on from the first grab: one for each grab, and none for the mute toggle.
    EXPECT_EQ(Engine::Haptics::Requested(), 2) << "the vibration still comes";
}

TEST_F(GripperFeel, AnObstacleHitSoundsAndVibratesHarder) {
    Emit(Events::HitObstacleEvent{});
    // Requests are counted even with no device open, so these two checks run everywhere and only
    // the loudness needs the loopback.
    EXPECT_EQ(Engine::Audio::PlaysRequested(), 1);
    EXPECT_EQ(Engine::Haptics::Requested(), 1);
    if (audio) {
        EXPECT_GT(Loudness(Engine::Audio::RenderMix(2048)), 0.02f);
    }
}

// The splash makes the sounds one a frame, music last, then stops; the game
// scene's audio then has nothing left to make.
TEST_F(GameTest, TheSoundsAreMadeOneAFrameAheadOfTheGame) {
    if (!Engine::Audio::Open(Engine::AudioBackend::Loopback)) {
        GTEST_SKIP() << "no OpenAL loopback device";
    }
    auto& ahead = Engine::CreateObject("Sounds").AddComponent<Feedback::GameSoundsAhead>();
    Frames(1);
    EXPECT_TRUE(Engine::Audio::HasClip(Feedback::Sounds::Grab));
    EXPECT_FALSE(Engine::Audio::HasClip(Feedback::Sounds::Land));
    // Seven frames in all bring the music, the last sound, yet the component is still on. It takes
    // the eighth frame, which finds nothing left to make, to switch it off.
    Frames(6);
    EXPECT_TRUE(Engine::Audio::HasClip(Feedback::Sounds::Music));
    EXPECT_TRUE(ahead.Enabled());
    Frames(1);
    EXPECT_FALSE(ahead.Enabled()) << "every sound made: it stops";
    EXPECT_FALSE(Feedback::AddNextGameSound());
    Engine::Audio::Close();
}

TEST_F(GameTest, AToyLandingInTheCartBouncesOnce) {
    Engine::SceneObject& cart = Engine::CreateObject("Cart");
    auto& feedback = cart.AddComponent<Feedback::BasketFeedback>();
    Engine::SceneObject& toy = Engine::CreateObject("Toy", &cart.GetTransform());
    toy.SetTag("Toy");
    auto& body = toy.AddComponent<Engine::Rigidbody>();
    // The test plays the hop by hand: the body is kinematic while the toy is in the air, and
    // clearing the flag further down is the landing. Gravity is off so that the freed body is not
    // pulled away during the frames that follow.
    body.isKinematic = true;
    body.useGravity = false;
    Engine::Transform& model = Engine::CreateObject("Model", &toy.GetTransform()).GetTransform();
    model.SetLocalScale({1.25f, 1.25f, 1.25f});
    Emit(Events::ToyCollectedEvent(&toy));  // grabbed; then it hops into the cart
    Frames(3);
    EXPECT_EQ(feedback.Landings(), 0) << "still hopping in";
    body.isKinematic = false;
    Frames(4);
    EXPECT_EQ(feedback.Landings(), 1);
    EXPECT_LT(model.LocalScale().y, 1.2f) << "squashed as it lands";
    Frames(60);
    // The body has stayed non-kinematic for all these frames, so a landing is counted once for a
    // grab and not once a frame.
    EXPECT_EQ(feedback.Landings(), 1);
    EXPECT_NEAR(model.LocalScale().y, 1.25f, 1e-3f);
}

TEST_F(GameTest, AnObstacleHitShakesTheCameraBriefly) {
    Engine::SceneObject& view = Engine::CreateObject("View");
    view.GetTransform().SetPosition({0, 10, -5});
    view.AddComponent<Engine::VirtualCamera>();
    Engine::SceneObject& camera = Engine::CreateObject("Camera");
    camera.AddComponent<Engine::Camera>();
    camera.AddComponent<Engine::CameraBrain>();
    camera.AddComponent<Feedback::CameraShake>().duration = 0.4f;
    // Gives the brain time to bring the camera to the virtual camera's position, the rest point
    // that the shake is measured from.
    Frames(2);
    EXPECT_EQ(camera.GetTransform().Position(), (Vec3{0, 10, -5}));
    Emit(Events::HitObstacleEvent{});
    Frames(3);
    EXPECT_GT((camera.GetTransform().Position() - Vec3{0, 10, -5}).Length(), 0.05f);
    Frames(30);
    // Compared exactly, so even a small offset left behind by the shake would fail here.
    EXPECT_EQ(camera.GetTransform().Position(), (Vec3{0, 10, -5})) << "over, and nothing piled up";
}

TEST_F(GameTest, AMenuFadesAndSlidesInEachTimeItIsShown) {
    Engine::SceneObject& menu = Engine::CreateObject("Menu");
    menu.SetActive(false);
    menu.AddComponent<Engine::UiElement>().offset = {0, 10};
    auto& transition = menu.AddComponent<Feedback::MenuTransition>();
    transition.slide = {0, 40};
    transition.sound = Feedback::Sounds::Win;
    Feedback::AddGameSounds();
    menu.SetActive(true);
    // The test added no group itself, so the transition has to supply the one it fades.
    auto* group = menu.GetComponent<Engine::UiGroup>();
    ASSERT_NE(group, nullptr);
    // Checked before any frame has run: the menu must be hidden and displaced as soon as it is
    // active, or it would flash at full strength. The slide adds to the authored offset, 10 + 40 =
    // 50, and ends back at 10.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(menu.GetComponent<Engine::UiElement>()->offset.y, 50.0f);
    Frames(6);
    EXPECT_EQ(Engine::Audio::PlaysRequested(), 1) << "its sound";
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 1.0f);
    Frames(30);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(menu.GetComponent<Engine::UiElement>()->offset.y, 10.0f, 1e-4f);
    menu.SetActive(false);
    menu.SetActive(true);
    EXPECT_EQ(group->alpha, 0.0f) << "and again the next time";
}

TEST_F(GameTest, AHiddenMenuLeavesACopyOfItsLooksThatFadesAway) {
    Engine::SceneObject& canvas = Engine::CreateObject("Menus");
    Engine::SceneObject& menu = Engine::CreateObject("WinScreen", &canvas.GetTransform());
    menu.AddComponent<Engine::UiElement>();
    menu.AddComponent<Feedback::MenuTransition>().fadeOutDuration = 0.2f;
    Engine::SceneObject& title = Engine::CreateObject("Title", &menu.GetTransform());
    title.AddComponent<Engine::UiElement>();
    title.AddComponent<Engine::UiText>().text = "GREAT!";
    // The menu has to have been on screen for a copy to be left. The second menu below is hidden
    // before it has had a frame, and leaves none.
    Frames(30);
    menu.SetActive(false);
    ASSERT_EQ(canvas.GetTransform().ChildCount(), 2);
    // A menu that was never on screen leaves nothing behind.
    Engine::SceneObject& unseen = Engine::CreateObject("DieScreen", &canvas.GetTransform());
    Feedback::AddGameSounds();
    unseen.AddComponent<Feedback::MenuTransition>().sound = Feedback::Sounds::Lose;
    unseen.SetActive(false);
    Frames(1);
    EXPECT_EQ(Engine::Audio::PlaysRequested(), 0) << "nor sounds";
    // The menu, its copy and the unseen menu, in order of creation, which is why the copy is child
    // 1.
    ASSERT_EQ(canvas.GetTransform().ChildCount(), 3);
    Engine::SceneObject& copy = canvas.GetTransform().Children()[1]->Owner();
    EXPECT_EQ(copy.Name(), "WinScreen (leaving)");
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    auto* text = copy.GetTransform().Children()[0]->Owner().GetComponent<Engine::UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "GREAT!");
    EXPECT_EQ(copy.GetComponent<Feedback::MenuTransition>(), nullptr) << "looks only";
    Frames(6);
    // Read now, because the copy is destroyed during the next frames and the reference must not be
    // used after them. Only the child count is checked from there on.
    const float alpha = copy.GetComponent<Engine::UiGroup>()->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    Frames(12);
    EXPECT_EQ(canvas.GetTransform().ChildCount(), 2) << "gone once faded";
}

TEST_F(GameTest, TheLabelPopsWhenItsTextChanges) {
    Engine::SceneObject& label = Engine::CreateObject("LevelLabel");
    auto& text = label.AddComponent<Engine::UiText>();
    text.fontSize = 36;
    label.AddComponent<Feedback::TextPop>();
    // Lets the pop take in the first text, so that having a text at all does not count as a
    // change.
    Frames(2);
    EXPECT_EQ(text.fontSize, 36.0f) << "nothing changed";
    // Nothing tells the pop about the new text; it has to notice the difference by itself within
    // the next frames.
    text.text = "LEVEL 2";
    Frames(2);
    EXPECT_GT(text.fontSize, 40.0f);
    Frames(40);
    EXPECT_NEAR(text.fontSize, 36.0f, 1e-3f);
    EXPECT_EQ(text.text, "LEVEL 2") << "the text is left as written";
    // The label replaced by a new one: the pop follows the new label.
    Engine::DestroyImmediate(&text);
    auto& next = label.AddComponent<Engine::UiText>();
    next.fontSize = 36;
    // Differs from "LEVEL 2", the last text of the destroyed label, so the pop has to find the new
    // component and grow it from 36 to above 40.
    next.text = "LEVEL 3";
    Frames(2);
    EXPECT_GT(next.fontSize, 40.0f);
}

}  // namespace
