#pragma once
// The three reel strips: 26 positions each, a symbol code and a mark per
// position. Row r describes strip position r + 1. Marks 1-3 are numbers for
// the reel's trail, 9 is the bonus mark, 0 is nothing.

#include <array>

#include "shell/machine_size.h"
#include "shell/saturating.h"

namespace ft {

using Strip = std::array<std::array<int, 2>, kStripLength>;

inline constexpr int kSymbolColumn = 0;
inline constexpr int kMarkColumn = 1;
inline constexpr int kBonusMark = 9;

// No reel needs more than two steps a position to reach any position.
inline constexpr int kMostStepsToAnyPosition = 2 * kStripLength + 2;

// The reels' motion, which the machine never changes: a step moves every
// image of a strip by kSpinSpeed (half a symbol pitch), an image that passes
// a wrap line goes round to the strip's other end, and a nudge is two steps.
inline constexpr int kSpinSpeed = 50;
inline constexpr float kBelowReelLine = -650;
inline constexpr float kAboveReelLine = 2000;
inline constexpr float kNudgeSteps = 2;

// The run a spin draws for each reel, in whole positions of two steps each.
struct RunDraw {
  int least, most;
};
inline constexpr RunDraw kSpinRuns[3] = {{40, 49}, {60, 69}, {80, 89}};
// The steps of the guided spin that lands a chosen line.
inline constexpr float kGuidedRunSteps = 100;
// The longest run a reel ever makes: the third reel's as the machine is made.
inline constexpr float kLongestRunSteps = 180;
static_assert(2 * kSpinRuns[2].most <= kLongestRunSteps && kGuidedRunSteps <= kLongestRunSteps,
              "no spin runs longer than the longest run");

// clang-format off
inline constexpr Strip kReel1Strip = {{
    {7, 0}, {2, 9}, {1, 0}, {4, 2}, {1, 0}, {3, 0}, {4, 3}, {7, 0}, {8, 0}, {6, 0}, {3, 1}, {5, 0}, {2, 0},
    {6, 0}, {10, 9}, {1, 0}, {5, 0}, {8, 2}, {4, 0}, {1, 0}, {3, 0}, {2, 1}, {5, 0}, {2, 3}, {3, 0}, {9, 1}}};
inline constexpr Strip kReel2Strip = {{
    {7, 0}, {2, 0}, {1, 1}, {4, 0}, {1, 2}, {3, 0}, {2, 0}, {5, 0}, {8, 1}, {6, 0}, {4, 9}, {8, 0}, {3, 3},
    {1, 0}, {10, 0}, {3, 0}, {5, 1}, {2, 0}, {7, 9}, {2, 0}, {5, 2}, {4, 0}, {9, 0}, {3, 0}, {6, 3}, {1, 0}}};
inline constexpr Strip kReel3Strip = {{
    {7, 0}, {2, 3}, {6, 0}, {4, 1}, {1, 0}, {3, 0}, {5, 3}, {3, 0}, {8, 0}, {6, 0}, {1, 1}, {5, 0}, {4, 9},
    {2, 0}, {10, 2}, {1, 0}, {5, 0}, {3, 0}, {9, 1}, {3, 0}, {8, 0}, {2, 0}, {7, 9}, {4, 0}, {2, 0}, {1, 2}}};
// clang-format on

constexpr const Strip& StripOf(int reel) {
  return reel == 1 ? kReel1Strip : reel == 2 ? kReel2Strip : kReel3Strip;
}

// A strip row wrapped into 0..kStripLength - 1: a position counter written from outside
// the game (a script, a damaged value) never reads beyond a strip.
constexpr int WrapRow(int row) {
  int r = row % kStripLength;
  return r < 0 ? r + kStripLength : r;
}

// The strip position, 1 to 26, that a reel's counter stands for. Play only
// ever holds whole numbers 1 to 26 there, which read as themselves; anything
// else (a script's or a damaged value, however large) wraps onto the strip.
constexpr int StripPosition(float counter) {
  return WrapRow(SaturatingSub(SaturatingWholePart(counter), 1)) + 1;
}

constexpr int SymbolAt(int reel, int row) { return StripOf(reel)[WrapRow(row)][kSymbolColumn]; }
constexpr int MarkAt(int reel, int row) { return StripOf(reel)[WrapRow(row)][kMarkColumn]; }

// Where all three strips show the same symbol, by symbol code: the targets of
// the features that land a line. The Seven never lines up.
inline constexpr std::array<int, 11> kLineUpPosition = {0, 5, 2, 6, 4, 17, 10, 1, 9, 0, 15};

// Pounds tied to each symbol code 1..10: the cash trail's steps 6 to 15, the
// Stoppa Fruit prize and the best win.
inline constexpr std::array<int, 11> kSymbolValue = {0, 1, 2, 5, 10, 15, 20, 30, 50, 75, 100};

// The cash-trail step that a line of three of a symbol starts the trail at:
// the step whose cash is the symbol's value.
constexpr int LineStep(int code) { return code + 5; }

// The position one step forward (26 is followed by 1) or back (1 by 26).
constexpr int NextPosition(int p) { return p >= kStripLength ? 1 : p + 1; }
constexpr int PreviousPosition(int p) { return p <= 1 ? kStripLength : p - 1; }

constexpr bool LinesUpWhereListed() {
  for (int code = 1; code <= 10; ++code) {
    int p = kLineUpPosition[code];
    if (p == 0) continue;
    for (int reel = 1; reel <= 3; ++reel) {
      if (SymbolAt(reel, p - 1) != code) return false;
    }
  }
  return true;
}
static_assert(LinesUpWhereListed(), "every listed line-up position shows its symbol on all three strips");

}  // namespace ft
