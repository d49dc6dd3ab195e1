/*
 * Walks the active objects under each enabled canvas and produces either draw items or the list of
 * buttons. Both come from the same walk, so drawing order and pointer order cannot drift apart.
 * For each visible object Collect asks the layout helpers for its rect, group alpha and canvas
 * scale, and stores finished pixel values for the renderer. Nothing is kept between calls.
 */
#include "engine/presentation/ui_draw_list.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/detail/ui_layout.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_image.hpp"

namespace Engine {

namespace {

// Calls f(object) for the active objects of each enabled canvas, in drawing
// order. A nested canvas is walked as its own root.
template <class F>
void Walk(F&& f) {
    for (Canvas* canvas : Canvas::All()) {
        std::vector<Transform*> stack{&canvas->GetTransform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->Owner();
            if (!o.ActiveInHierarchy()) {
                // Skipped before its children are pushed, so the whole subtree is left out.
                continue;
            }
            // The root carries a canvas itself; without this test it would count as nested and the
            // walk would end at once.
            if (t != &canvas->GetTransform()) {
                if (Canvas* nested = o.GetComponent<Canvas>();
                    nested && nested->IsActiveAndEnabled()) {
                    // An enabled nested canvas gets its own turn in the outer loop, and entering
                    // it here would list its objects twice. A disabled one does not stop the walk,
                    // so its objects are drawn with the outer canvas.
                    continue;
                }
            }
            f(o);
            const auto& children = t->Children();
            // The stack is taken from its back, so children go in reversed: A, B, C are pushed as
            // C, B, A, and A comes out first, with its whole subtree before B.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
}

}  // namespace

void UiDrawList::Collect(std::vector<UiDrawItem>& out) {
    out.clear();
    Walk([&](SceneObject& o) {
        const UiImage* image = o.GetComponent<UiImage>();
        const UiText* text = o.GetComponent<UiText>();
        const bool hasImage = image != nullptr && image->IsActiveAndEnabled();
        const bool hasText = text != nullptr && text->IsActiveAndEnabled() && !text->text.empty();
        if (!hasImage && !hasText) {
            return;
        }
        const float alpha = detail::AlphaOf(o);
        // Groups at 0 hide image and text alike, so the layout work is skipped.
        if (alpha <= 0.0f) {
            return;
        }
        const UiRect rect = detail::ScreenRectOf(o);
        const UiElement* element = o.GetComponent<UiElement>();
        const Canvas* canvas = detail::CanvasOf(o);
        const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
        if (hasImage && image->color.a > 0.0f) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Image;
            item.element = element;
            item.rect = rect;
            item.color = image->color;
            // A colour alpha of 0.5 under groups that multiply to 0.5 is drawn at 0.25.
            item.color.a *= alpha;
            item.cornerRadius = image->cornerRadius * scale;
            out.push_back(item);
        }
        if (hasText && text->color.a > 0.0f) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.element = element;
            item.rect = rect;
            item.color = text->color;
            item.color.a *= alpha;
            // A view into the label's string, so the list must not be used after the UiText is
            // destroyed.
            item.text = text->text;
            item.fontSize = text->fontSize * scale;
            item.alignment = text->alignment;
            item.outlineWidth = text->outlineWidth * scale;
            item.outlineColor = text->outlineColor;
            item.shadowOffset = text->shadowOffset * scale;
            item.shadowColor = text->shadowColor;
            out.push_back(item);
        }
    });
}

std::vector<UiButton*> UiDrawList::Buttons() {
    std::vector<UiButton*> out;
    Walk([&](SceneObject& o) {
        for (UiButton* b : o.GetComponents<UiButton>()) {
            // Interactability is not tested here; UiButton::At asks CanTakePointer for that.
            if (b->IsActiveAndEnabled()) {
                out.push_back(b);
            }
        }
    });
    return out;
}

}  // namespace Engine
