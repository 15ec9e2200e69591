// The win line and the two count-ups: numbers onto the trails, pounds into
// the bank.

#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

// Three alike on the line start the cash trail at the symbol's step; the
// marks play no part in a line win.
void ReelControllerScript::CheckWin() {
  SetMessage("");
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    r.tempPos = StripPosition(r.position) - 1;
  }
  int code = SymbolAt(1, tempReel1Pos);
  if (SymbolAt(2, tempReel2Pos) != code || SymbolAt(3, tempReel3Pos) != code) return;

  shared_.trail2 = LineStep(code);
  OfferTrail(2);
  StopMusic("NudgeMusic");
}

void ReelControllerScript::CheckTrails() {
  if (shared_.gameState != GameState::Trail2) {
    for (int n = 1; n <= 3; ++n) {
      ReelFields r = Reel(n);
      int mark = MarkAt(n, r.tempPos);
      if (mark <= 7) r.addToTrail = SaturatingAdd(r.addToTrail, mark);
    }
  }
  shared_.gameState = GameState::AddingToTrail;
}

// All three trails climb together, one step a tick, about five ticks a second.
void ReelControllerScript::TrailCountUp() {
  addingToTrailTimer += 5 * Dt();
  if (addingToTrailTimer > 1) {
    if (addToTrail1 >= 1 || addToTrail2 >= 1 || addToTrail3 >= 1) Sounds().BlipSound();
    for (int n = 1; n <= 3; ++n) {
      ReelFields r = Reel(n);
      if (r.addToTrail >= 1) {
        shared_.Trail(n) = SaturatingAdd(shared_.Trail(n), 1);
        r.addToTrail -= 1;
      }
    }
    addingToTrailTimer = 0;
  }
  if (addToTrail1 <= 0 && addToTrail2 <= 0 && addToTrail3 <= 0) {
    GoToIdle();
    if (!checkedForBonus) {
      CheckForBonus();
      checkedForBonus = true;
    }
    CheckIfTrailActive();
  }
}

// Two seconds' pause, then up to thirty pounds a second. When the last pound
// is in, a prize that offers a repeat does so while a play is left; otherwise
// the board and the reels go back to idle.
void ReelControllerScript::BankCountUp() {
  if (addtoBankStartTimer < 2) {
    addtoBankStartTimer += Dt();
  } else {
    addToBankTimer += 30 * Dt();
    if (addToBankTimer > 1) {
      addToBankTimer = 0;
      addToBank = SaturatingSub(addToBank, 1);
      shared_.bank = SaturatingAdd(shared_.bank, 1);
      Sounds().AddToBankSound();
      if (addToBank == 0) {
        bool playLeft = shared_.plays >= 1;
        if (shared_.jackpotRepeat && playLeft) {
          shared_.gameState = GameState::JackpotRepeat;
        } else if (shared_.shockwaveRepeat && playLeft) {
          shared_.gameState = GameState::ShockwaveRepeat;
        } else if (shared_.vortaneRepeat && playLeft) {
          shared_.gameState = GameState::VortaneRepeat;
        } else if (shared_.winSeriesRepeat && playLeft) {
          shared_.gameState = GameState::WinSeriesRepeat;
        } else {
          shared_.jackpotRepeat = shared_.shockwaveRepeat = shared_.vortaneRepeat = shared_.winSeriesRepeat =
              false;
          trailController->TrailToIdle();
          GoToIdle();
        }
        Sounds().WinCashSound();
        addtoBankStartTimer = 0;
      }
    }
  }
  SetMessageWithNumber("YOU WIN £", addToBank);
}

}  // namespace ft
