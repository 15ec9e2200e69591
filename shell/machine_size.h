#pragma once
// The size of the machine that its screen layout and its reels both build on:
// each reel strip has 26 positions, and the layout one symbol image for each.

namespace ft {

inline constexpr int kStripLength = 26;

}  // namespace ft
