#pragma once
// What the UI draws this frame, back to front: canvases by sort order, and
// in each the objects in hierarchy order (a parent before its children),
// an object's image before its text. Inactive objects, objects outside an
// enabled canvas and items with no alpha left are not listed.

#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/presentation/ui_rect.hpp"
#include "engine/presentation/ui_text.hpp"

namespace Engine {

class UiElement;
class UiButton;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const UiElement* element = nullptr;
    UiRect rect;            // screen pixels
    Color4 color;           // alpha multiplied by the groups above
    std::string_view text;  // Text only; valid until the label changes
    float fontSize = 0.0f;  // screen pixels
    TextAlignment alignment = TextAlignment::Center;
    float cornerRadius = 0.0f;  // Image only; screen pixels
    // Text only, screen pixels; the colours' alpha is not multiplied by the
    // groups (the renderer scales them by the text's alpha).
    float outlineWidth = 0.0f;
    Color4 outlineColor{};
    float shadowOffset = 0.0f;
    Color4 shadowColor{};
};

namespace UiDrawList {
// Fills `out` (cleared first).
void Collect(std::vector<UiDrawItem>& out);
// The enabled buttons in the same order, into `out` (cleared first).
void ButtonsInto(std::vector<UiButton*>& out);
// Makes the walk's kept buffers, with room for a screen's canvases and
// objects, so that the first walk in play allocates nothing (called as a
// canvas comes up).
void MakeRoom();
}  // namespace UiDrawList

}  // namespace Engine
