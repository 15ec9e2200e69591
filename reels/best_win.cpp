// The best-win advice shown while the nudge trail is on offer: the most
// valuable line of three that the nudges on offer could bring onto the win
// line. Nudges only move a reel forward, so a line of a symbol costs, on each
// reel, the forward distance to its nearest position showing that symbol.

#include <array>

#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/saturating.h"

namespace ft {

namespace {

// Forward nudges that bring position target onto the line of a reel at p.
constexpr int ForwardDistance(int p, int target) {
  int d = target - p;
  return d >= 0 ? d : d + kStripLength;
}

// Where each symbol stands on each strip (at most four times), worked out
// from the strips once, at compile time.
struct SymbolPositions {
  int count = 0;
  std::array<int, 4> position{};
};
using PositionTable = std::array<std::array<SymbolPositions, 11>, 3>;

constexpr PositionTable MakePositionTable() {
  PositionTable table{};
  for (int reel = 1; reel <= 3; ++reel) {
    for (int row = 0; row < kStripLength; ++row) {
      SymbolPositions& p = table[reel - 1][SymbolAt(reel, row)];
      if (p.count < 4) p.position[p.count++] = row + 1;
    }
  }
  return table;
}

constexpr PositionTable kSymbolPositions = MakePositionTable();

}  // namespace

void ReelControllerScript::CheckBestWin() {
  tempReel1Pos = StripPosition(reel1Position);
  tempReel2Pos = StripPosition(reel2Position);
  tempReel3Pos = StripPosition(reel3Position);
  const int n = shared_.nudges;
  int* firstDistance[3] = {&nudgesToWin_1, &nudgesToWin_2, &nudgesToWin_3};
  int* laterDistance[3][3] = {{&nudgesToWin_1_2, &nudgesToWin_1_3, &nudgesToWin_1_4},
                              {&nudgesToWin_2_2, &nudgesToWin_2_3, &nudgesToWin_2_4},
                              {&nudgesToWin_3_2, &nudgesToWin_3_3, &nudgesToWin_3_4}};
  const int at[3] = {tempReel1Pos, tempReel2Pos, tempReel3Pos};

  for (int s = 1; s <= 10; ++s) {
    int total = 0;
    for (int reel = 0; reel < 3; ++reel) {
      const SymbolPositions& where = kSymbolPositions[reel][s];
      int best = ForwardDistance(at[reel], where.position[0]);
      *firstDistance[reel] = best;
      for (int i = 1; i < where.count; ++i) {
        int d = ForwardDistance(at[reel], where.position[i]);
        *laterDistance[reel][i - 1] = d;
        if (d < best) best = d;
      }
      *firstDistance[reel] = best;
      total += best;
    }
    nudgesTotalToTarget = total;
    if (s == 1) {
      bestAutoNudge = n >= total ? kSymbolValue[1] : 0;
    } else if (n >= total) {
      bestAutoNudge = kSymbolValue[s];
    }
  }
}

void ReelControllerScript::SetBestNudgeWinText() {
  lcdFlashTimer = 0;
  featureText = 3;
}

// Shows the result of the previous frame's analysis, then analyses again; the
// reels stand still while the offer lasts, so from the second frame on the
// advice is current.
void ReelControllerScript::BestWinMessage() {
  SetMessageWithNumber("BEST WIN = £", bestAutoNudge);
  if (bestAutoNudge == 0) SetMessage("NO WIN AVAILABLE");
  CheckBestWin();
}

}  // namespace ft
