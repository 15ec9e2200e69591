#pragma once
// Touch targets: the area a finger may press for each button, larger than
// the button where the button is too small to hit reliably. A target grows
// into the free space round its button and never over another button's
// target, so a press between two buttons presses neither.

#include <vector>

#include "frontends/view/draw_list.h"
#include "shell/screen_layout.h"

namespace ft::view {

// A fingertip needs 44 CSS px; on a 390 px wide phone the design's 1080
// units span 390 px, so the smallest target is this many design units.
inline constexpr float kLeastTouchCss = 44;
inline constexpr float kLeastTouchTarget = kLeastTouchCss * kDesignWidth / kPhoneCssWidth;

// The targets of a group of buttons that can be pressed at the same time,
// each at least `least` wide and high where the room allows, inside `bounds`.
// A target always covers its own button and never a part of another's.
// Where two buttons stand closer than `least`, each gets the room up to the
// line halfway between them, and grows the other way if it can.
std::vector<Rect> EnlargeTouchTargets(const std::vector<Rect>& buttons, const Rect& bounds,
                                      float least = kLeastTouchTarget);

}  // namespace ft::view
