#pragma once
// Keeps a UI object inside the screen's safe area (Screen::SafeRect): the
// object lays itself out in the part of its parent's rect that no notch or
// rounded corner covers, so a menu's title or a button anchored to the top
// or bottom edge stays in full view. Put backgrounds that should reach the
// screen's edges outside it.
//
//   {"name": "Content", "components": [
//     {"$type": "UiElement", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
//     {"$type": "SafeArea"}]}

#include "engine/core/component.hpp"

namespace Engine {

class SafeArea final : public Component {
public:
    SafeArea() { _wantsUpdate = false; }
};

}  // namespace Engine
