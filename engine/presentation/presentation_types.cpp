// Authored names and fields of the presentation components, for scene files.
//   {"$type": "Animator", "blendTime": 0.15, "states": [
//       {"parameter": "IsOpen", "value": true,
//        "poses": [{"target": "FingerL", "localEulerAngles": [0, 0, 30]}]}]}
//   {"$type": "ParticleSystem", "preset": "Confetti"}
//   {"$type": "UiElement", "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 120]}
//   {"$type": "UiButton", "action": "OnNextLevelPressed", "target": {"$ref": "winScreen"}}
//   {"$type": "VirtualCamera", "priority": 1, "follow": {"$ref": "claw"}, "followOffset": [0, 6,
//   -9]}

#include <fmt/format.h>

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/animator.hpp"
#include "engine/presentation/camera.hpp"
#include "engine/presentation/camera_brain.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/safe_area.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/presentation/virtual_camera.hpp"

namespace Engine {

// The quoted strings are the keys that scene files use, and they are independent of the members
// beside them. A member can be renamed without touching a scene, but a changed string no longer
// matches the scenes already written with the old one. The same holds for the registrations below.
ENGINE_REGISTER_TYPE(AnimatorPose, field("target", &AnimatorPose::target),
                     field("localPosition", &AnimatorPose::localPosition),
                     field("localEulerAngles", &AnimatorPose::localEulerAngles),
                     field("localScale", &AnimatorPose::localScale));
// States nest poses, so the entries of `poses` are written with the keys registered for
// AnimatorPose just above. A key added there can be used inside a state without a change here.
ENGINE_REGISTER_TYPE(AnimatorState, field("parameter", &AnimatorState::parameter),
                     field("value", &AnimatorState::value), field("poses", &AnimatorState::poses));
// `blendTime` belongs to the animator as a whole: the state's own list has no such key, so a scene
// cannot give one state a different time.
ENGINE_REGISTER_COMPONENT(Animator, field("states", &Animator::states),
                          field("blendTime", &Animator::blendTime));

// Scenes name an enumerator by its string, not by its number. A new enumerator needs a pair here
// before a scene can name it.
ENGINE_REGISTER_ENUM(ParticlePreset, {"None", ParticlePreset::None},
                     {"Confetti", ParticlePreset::Confetti},
                     {"GrabBurst", ParticlePreset::GrabBurst});
// "Confetti" is also the name of a preset. The two lists are separate, so "preset": "Confetti"
// picks a whole group of settings, while "shape": "Confetti" only picks how each particle is
// drawn.
ENGINE_REGISTER_ENUM(ParticleShape, {"Round", ParticleShape::Round},
                     {"Confetti", ParticleShape::Confetti});
// Only settings are listed; the playing flags, the cycle time and the live particles stay private
// to the running system. Each minimum and maximum is a key of its own: a scene that raises
// lifetimeMin to 2 has to raise lifetimeMax too, whose default is 1.5, to keep the pair in order.
ENGINE_REGISTER_COMPONENT(
    ParticleSystem, field("preset", &ParticleSystem::preset),
    field("playOnAwake", &ParticleSystem::playOnAwake), field("looping", &ParticleSystem::looping),
    field("duration", &ParticleSystem::duration), field("burstCount", &ParticleSystem::burstCount),
    field("rate", &ParticleSystem::rate), field("maxParticles", &ParticleSystem::maxParticles),
    field("lifetimeMin", &ParticleSystem::lifetimeMin),
    field("lifetimeMax", &ParticleSystem::lifetimeMax),
    field("speedMin", &ParticleSystem::speedMin), field("speedMax", &ParticleSystem::speedMax),
    field("sizeMin", &ParticleSystem::sizeMin), field("sizeMax", &ParticleSystem::sizeMax),
    field("direction", &ParticleSystem::direction),
    field("spreadAngle", &ParticleSystem::spreadAngle),
    field("shapeRadius", &ParticleSystem::shapeRadius), field("gravity", &ParticleSystem::gravity),
    field("drag", &ParticleSystem::drag), field("spinMax", &ParticleSystem::spinMax),
    field("colors", &ParticleSystem::colors), field("fadeOut", &ParticleSystem::fadeOut),
    field("shrink", &ParticleSystem::shrink), field("shape", &ParticleSystem::shape));

// The names form a grid of three rows by three columns. A name with one word leaves the other axis
// centred: "Top" is the middle of the top row and "Left" the middle of the left column.
ENGINE_REGISTER_ENUM(TextAlignment, {"TopLeft", TextAlignment::TopLeft},
                     {"Top", TextAlignment::Top}, {"TopRight", TextAlignment::TopRight},
                     {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center},
                     {"Right", TextAlignment::Right}, {"BottomLeft", TextAlignment::BottomLeft},
                     {"Bottom", TextAlignment::Bottom},
                     {"BottomRight", TextAlignment::BottomRight});
ENGINE_REGISTER_ENUM(CanvasScaleMode, {"MatchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight},
                     {"Expand", CanvasScaleMode::Expand});
// `sortOrder` places a canvas among the others in the draw list. It therefore also decides which
// of two overlapping buttons on different canvases gets a press, since UiButton::At searches that
// same order from its end.
ENGINE_REGISTER_COMPONENT(Canvas, field("referenceResolution", &Canvas::referenceResolution),
                          field("scaleMode", &Canvas::scaleMode),
                          field("matchWidthOrHeight", &Canvas::matchWidthOrHeight),
                          field("sortOrder", &Canvas::sortOrder));
// Anchors are fractions of the parent's rect, while `size` and `offset` are canvas units,
// multiplied by the canvas scale. With anchors [0, 1] to [1, 1], size [0, 120], a parent of 540 x
// 960 and scale 1, the element is 1 * 540 + 0 = 540 wide and 0 * 960 + 120 = 120 high.
ENGINE_REGISTER_COMPONENT(UiElement, field("anchorMin", &UiElement::anchorMin),
                          field("anchorMax", &UiElement::anchorMax),
                          field("pivot", &UiElement::pivot), field("size", &UiElement::size),
                          field("offset", &UiElement::offset));
// The font size, outline width and shadow offset are in canvas units too; UiDrawList::Collect
// scales them to pixels. An empty `text`, or a `color` with alpha 0, drops the whole item, outline
// and shadow included.
ENGINE_REGISTER_COMPONENT(UiText, field("text", &UiText::text),
                          field("fontSize", &UiText::fontSize), field("color", &UiText::color),
                          field("alignment", &UiText::alignment),
                          field("outlineWidth", &UiText::outlineWidth),
                          field("outlineColor", &UiText::outlineColor),
                          field("shadowOffset", &UiText::shadowOffset),
                          field("shadowColor", &UiText::shadowColor));
ENGINE_REGISTER_COMPONENT(UiImage, field("color", &UiImage::color),
                          field("cornerRadius", &UiImage::cornerRadius));
// Both settings reach down the hierarchy. Nested groups multiply, so 0.5 inside 0.5 draws at 0.25,
// and one group that is not interactable blocks the buttons below it whatever their own flag says.
ENGINE_REGISTER_COMPONENT(UiGroup, field("alpha", &UiGroup::alpha),
                          field("interactable", &UiGroup::interactable));
namespace {

// A button's operation is looked up when it is clicked; checking the name
// when the scene loads finds a typo before a player presses the button.
void CheckUiButtonBinding(const UiButton& button, ReadContext& context) {
    // A button without an action is valid, as listeners added in code may be all it runs.
    if (button.action.empty()) {
        return;
    }
    // A named local, so that it lives until the function returns and covers both failures below;
    // an unnamed temporary would end on this line.
    ReadContext::Segment at(context, "action");
    // The same choice that UiButton::Click makes: a target object sends the name to the method
    // bindings, no target sends it to the free actions.
    if (const SceneObject* target = button.target.Get()) {
        // This asks only whether a binding fits, so loading a scene never runs the method.
        if (!UiActions::IsBoundOn(*target, button.action)) {
            context.Fail(
                fmt::format("no component of the target \"{0}\" has a UI method \"{1}\" "
                            "(UiActions::RegisterMethod)",
                            target->Name(), button.action));
        }
    } else if (!UiActions::Has(button.action)) {
        // Names have to be registered before the scene loads. An action registered later fails
        // here, even though a click after that would find it.
        context.Fail(fmt::format("the UI action \"{0}\" is not registered (UiActions::Register)",
                                 button.action));
    }
}

}  // namespace

// The check takes the whole button because `target` decides which table `action` is looked up in.
// Listeners are not authored; they come from AddListener.
ENGINE_REGISTER_COMPONENT(UiButton, field("action", &UiButton::action),
                          field("target", &UiButton::target),
                          field("interactable", &UiButton::interactable),
                          check(&CheckUiButtonBinding));

// There is nothing to set: the component's presence, while enabled, is what makes the layout cut
// the parent's rect to the safe area.
ENGINE_REGISTER_COMPONENT(SafeArea);
ENGINE_REGISTER_COMPONENT(Camera, field("fieldOfView", &Camera::fieldOfView),
                          field("fitAspect", &Camera::fitAspect),
                          field("nearClip", &Camera::nearClip), field("farClip", &Camera::farClip),
                          field("clearColor", &Camera::clearColor), field("depth", &Camera::depth));
ENGINE_REGISTER_COMPONENT(VirtualCamera, field("priority", &VirtualCamera::priority),
                          field("follow", &VirtualCamera::follow),
                          field("followOffset", &VirtualCamera::followOffset),
                          field("lookAt", &VirtualCamera::lookAt),
                          field("fieldOfView", &VirtualCamera::fieldOfView));
// The blend time sits on the brain, not on the virtual cameras, whose list above has no key for
// it.
ENGINE_REGISTER_COMPONENT(CameraBrain, field("blendTime", &CameraBrain::blendTime));

}  // namespace Engine
