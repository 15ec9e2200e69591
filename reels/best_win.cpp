// The best-win advice shown while the nudge trail is on offer: the most
// valuable line of three that the nudges on offer could bring onto the win
// line. Nudges only move a reel forward, so a line of a symbol costs, on each
// reel, the forward distance to its nearest position showing that symbol.

#include "reels/reel_controller.h"
#include "reels/strips.h"

namespace ft {

namespace {

// Forward nudges that bring position target onto the line of a reel at p.
constexpr int ForwardDistance(int p, int target) {
  int d = target - p;
  return d >= 0 ? d : d + kStripLength;
}

}  // namespace

void ReelControllerScript::CheckBestWin() {
  tempReel1Pos = static_cast<int>(reel1Position);
  tempReel2Pos = static_cast<int>(reel2Position);
  tempReel3Pos = static_cast<int>(reel3Position);
  const int n = shared_.nudges;
  int* firstDistance[3] = {&nudgesToWin_1, &nudgesToWin_2, &nudgesToWin_3};
  int* laterDistance[3][3] = {{&nudgesToWin_1_2, &nudgesToWin_1_3, &nudgesToWin_1_4},
                              {&nudgesToWin_2_2, &nudgesToWin_2_3, &nudgesToWin_2_4},
                              {&nudgesToWin_3_2, &nudgesToWin_3_3, &nudgesToWin_3_4}};
  const int at[3] = {tempReel1Pos, tempReel2Pos, tempReel3Pos};

  for (int s = 1; s <= 10; ++s) {
    int total = 0;
    for (int reel = 0; reel < 3; ++reel) {
      const Strip& strip = StripOf(reel + 1);
      int found = 0;
      int best = 0;
      for (int row = 0; row < kStripLength; ++row) {
        if (strip[row][kSymbolColumn] != s) continue;
        int d = ForwardDistance(at[reel], row + 1);
        if (found == 0) {
          *firstDistance[reel] = d;
          best = d;
        } else if (found <= 3) {
          *laterDistance[reel][found - 1] = d;
        }
        if (d < best) best = d;
        ++found;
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
