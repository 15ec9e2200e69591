#pragma once
// The machine's keys, the same on every keyboard: Space or Enter for Start,
// 1 to 3 for the holds, C for the machine's Collect, X for the board's, H, L
// and S for Hi, Lo and Step; and I, which opens and closes how to play.

#include "shell/screen_layout.h"

namespace ft::view {

// The button a key presses (its character, lower case; Enter is '\r'), or
// null for a key the machine does not use.
const Button* ButtonForKey(const ScreenLayout& layout, char key);

// The key that opens and closes the HOW TO PLAY panel (ScreenView::ToggleHowToPlay).
inline constexpr char kHowToPlayKey = 'i';

}  // namespace ft::view
