#include "engine/presentation/ui_draw_list.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/detail/ui_layout.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/runtime/runtime.hpp"

namespace Engine {

namespace {

// The buffers of the walk, kept by the runtime so that a frame's walk
// allocates nothing once they are large enough. A walk begun from inside
// another one (by whatever `f` calls) takes buffers of its own.
struct WalkBuffers {
    std::vector<Canvas*> canvases;
    std::vector<Transform*> stack;
    bool inUse = false;
};

// Calls f(object) for the active objects of each enabled canvas, in drawing
// order (canvases by sort order). A nested canvas is walked as its own root.
template <class F>
void Walk(F&& f) {
    WalkBuffers& kept = Runtime::Current().Service<WalkBuffers>();
    WalkBuffers own;
    WalkBuffers& buffers = kept.inUse ? own : kept;
    struct Use {
        WalkBuffers& b;
        explicit Use(WalkBuffers& buffers) : b(buffers) { b.inUse = true; }
        ~Use() { b.inUse = false; }
    } use(buffers);
    std::vector<Canvas*>& canvases = buffers.canvases;
    Canvas::AllInto(canvases);
    std::vector<Transform*>& stack = buffers.stack;
    for (Canvas* canvas : canvases) {
        stack.assign(1, &canvas->GetTransform());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->Owner();
            if (!o.ActiveInHierarchy()) {
                continue;
            }
            if (t != &canvas->GetTransform()) {
                if (Canvas* nested = o.GetComponent<Canvas>();
                    nested && nested->IsActiveAndEnabled()) {
                    continue;
                }
            }
            f(o);
            const auto& children = t->Children();
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
}

}  // namespace

void UiDrawList::MakeRoom() {
    WalkBuffers& kept = Runtime::Current().Service<WalkBuffers>();
    kept.canvases.reserve(16);
    kept.stack.reserve(256);
}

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

void UiDrawList::ButtonsInto(std::vector<UiButton*>& out) {
    out.clear();
    Walk([&](SceneObject& o) {
        // Every enabled button of the object, in order (the search never
        // accepts, so it visits them all).
        o.FindComponent<UiButton>([&](UiButton& b) {
            if (b.IsActiveAndEnabled()) {
                out.push_back(&b);
            }
            return false;
        });
    });
}

}  // namespace Engine
