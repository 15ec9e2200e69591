// Win Series, and the repeat offers of the jackpot, Shockwave, Vortane and
// Win Series.

#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/game_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

namespace {

// The draw of 4 to 8 is the symbol of the line: Plums, Straws, Melons, Bells
// or Bars, paying the symbol's value. A value written from outside the game
// counts as Plums.
constexpr int WinSeriesSymbol(int amount) { return amount >= 4 && amount <= 8 ? amount : 4; }

}  // namespace

void ReelControllerScript::WinSeriesStart() {
  winSeriesAmount = Draw(4, 8);
  int target = kLineUpPosition[WinSeriesSymbol(winSeriesAmount)];
  winSeriesReel1Pos = winSeriesReel2Pos = winSeriesReel3Pos = target;
  StartGuidedSpin();
  shared_.gameState = GameState::WinSeries;
}

// Pays straight from the table: the landed line is not judged again.
void ReelControllerScript::WinSeries() {
  if (!GuidedSpin(winSeriesReel1Pos, winSeriesReel2Pos, winSeriesReel3Pos)) return;
  addToBank = kSymbolValue[WinSeriesSymbol(winSeriesAmount)];
  shared_.gameState = GameState::AddToBank;
  Sounds().WinCashSound();
  reel1End = reel2End = reel3End = 0;
}

// YES and NO flicker a few frames each; Win Series shows YES more often.
void ReelControllerScript::Repeater() {
  repeatTimer += 20 * Dt();
  float threshold = shared_.gameState == GameState::WinSeriesRepeat ? 1.2f : 1.5f;
  repeatYes = repeatTimer >= threshold;
  SetMessage(repeatYes ? "REPEAT: YES" : "REPEAT: NO");
  if (repeatTimer > 2) repeatTimer = 0;
}

// Start takes whichever answer is showing. A YES costs a play and keeps the
// flag, so the offer returns after the replayed prize has paid. A taken
// Vortane repeat sounds and is reported like the first Vortane, as a taken
// jackpot repeat is.
void ReelControllerScript::AnswerRepeat() {
  switch (shared_.gameState) {
    case GameState::WinSeriesRepeat:
      if (repeatYes) {
        shared_.gameState = GameState::WinSeriesStart;
        shared_.plays = SaturatingSub(shared_.plays, 1);
      } else {
        shared_.winSeriesRepeat = false;
        Sounds().LoseSound();
        GoToIdle();
      }
      break;
    case GameState::ShockwaveRepeat:
      if (repeatYes) {
        trailController->RestartFeaturePicker();
        shared_.gameState = GameState::Shockwave;
        shared_.plays = SaturatingSub(shared_.plays, 1);
      } else {
        shared_.shockwaveRepeat = false;
        Sounds().LoseSound();
        trailController->TrailToIdle();
      }
      break;
    case GameState::VortaneRepeat:
      if (repeatYes) {
        trailController->RestartFeaturePicker();
        shared_.gameState = GameState::Vortane;
        shared_.plays = SaturatingSub(shared_.plays, 1);
        Sounds().VortaneSound();
        gameController->GAsendVortane();
      } else {
        shared_.vortaneRepeat = false;
        Sounds().LoseSound();
        trailController->TrailToIdle();
      }
      break;
    case GameState::JackpotRepeat:
      if (repeatYes) {
        Sounds().JackpotSound();
        shared_.gameState = GameState::JackpotAnim;
        shared_.totalJackpots = SaturatingAdd(shared_.totalJackpots, 1);
        gameController->GAsendJackpot();
        shared_.plays = SaturatingSub(shared_.plays, 1);
      } else {
        shared_.jackpotRepeat = false;
        Sounds().LoseSound();
        shared_.gameState = GameState::Idle;
      }
      break;
    default:
      break;
  }
}

}  // namespace ft
