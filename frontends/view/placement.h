#pragma once
// How the machine is placed on a screen: upright (the 1080-unit-wide design,
// taller on a tall phone) or, on a screen wider than tall, side by side (the
// board in one column, the reels, display, counters and buttons in the other,
// twice as wide). And whether a phone turned on its side leaves the machine
// too small to read or press, so that it asks to be turned upright.

#include <cstdint>

#include "frontends/view/draw_list.h"

namespace ft::view {

// What a front end runs on. Only a phone is asked to turn: a tablet or a
// desktop window can always show the side-by-side machine well enough.
enum class Device : std::uint8_t { Desktop, Tablet, Phone };

// The side-by-side design: two columns of the upright design's width, at
// least as tall as its taller column, stretched to the screen's height but
// always shorter than the upright design (so a height alone says which it is).
inline constexpr float kLandscapeWidth = 2 * kDesignWidth;
inline constexpr float kLandscapeLeastHeight = 1000;
inline constexpr float kLandscapeMostHeight = 1900;
static_assert(kLandscapeMostHeight < kDesignHeight);

struct Design {
  float width = kDesignWidth;
  float height = kDesignHeight;
  bool landscape = false;
};

// The design for a safe area of width x height (any unit).
Design DesignFor(float width, float height);
// The design with a height already chosen (a panel told only the height).
Design DesignOfHeight(float height);
// How many of the screen's units one design unit spans when the design is
// shown as large as it fits.
float UnitsPerDesignUnit(float width, float height);
// True when a phone's safe area of width x height CSS px, wider than tall,
// leaves the least text under 11 px or the least touch target under 44 px:
// the game then pauses under a card asking to turn the phone upright.
bool AsksToTurnUpright(float width, float height, Device device);

}  // namespace ft::view
