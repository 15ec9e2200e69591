// Holds, nudges and the hold buttons' other meanings: picking a reel or a
// trail in the features that ask for one.

#include "reels/reel_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

// A held reel's button still clicks in the hold offer, but holds nothing more.
bool ReelControllerScript::NudgeReelWouldAct(int n) const {
  const bool held = n == 1 ? hold1 : n == 2 ? hold2 : hold3;
  switch (shared_.gameState) {
    case GameState::Nudges:
    case GameState::HiddenCash:
    case GameState::SkillShotChoose:
      return true;
    case GameState::IdleHold:
    case GameState::Bonus:
      return !held;
    case GameState::SuperHold:
      return !(n == 1 ? superHoldHold1 : n == 2 ? superHoldHold2 : superHoldHold3);
    case GameState::PickATrail:
      return shared_.Trail(n) >= 6;
    default:
      return false;
  }
}

void ReelControllerScript::NudgeReel(int n) {
  if (!NudgeReelWouldAct(n)) {
    if (shared_.gameState == GameState::IdleHold) Sounds().HoldSound();
    return;
  }
  ReelFields r = Reel(n);
  static constexpr GameState kNudging[3] = {GameState::Nudging1, GameState::Nudging2, GameState::Nudging3};
  if (shared_.gameState == GameState::Nudges) {
    r.currentSpin = 0;
    shared_.gameState = kNudging[n - 1];
    shared_.nudges = SaturatingSub(shared_.nudges, 1);
  }
  if (shared_.gameState == GameState::IdleHold) {
    r.hold = true;
    Sounds().HoldSound();
  }
  // Holds set while the bonus reel runs stay for a RESPIN.
  if (shared_.gameState == GameState::Bonus) r.hold = true;
  if (shared_.gameState == GameState::HiddenCash) {
    addToBank = n == 1 ? shared_.hiddenCash1 : n == 2 ? shared_.hiddenCash2 : shared_.hiddenCash3;
    Sounds().WinCashSound();
    shared_.gameState = GameState::AddToBank;
  }
  if (shared_.gameState == GameState::SuperHold) r.superHoldHold = true;
  // A picked trail goes on offer with the step it shows; the other two empty.
  if (shared_.gameState == GameState::SkillShotChoose) {
    EmptyOtherTrails(n);
    PutTrailOnOffer(n);
  }
  if (shared_.gameState == GameState::PickATrail && shared_.Trail(n) >= 6) {
    EmptyOtherTrails(n);
    OfferTrail(n);
  }
}

void ReelControllerScript::EmptyOtherTrails(int n) {
  for (int t = 1; t <= 3; ++t) {
    if (t != n) shared_.Trail(t) = 0;
  }
}

bool ReelControllerScript::CancelHoldWouldAct() const {
  if (shared_.gameState == GameState::IdleHold) return hold1 || hold2 || hold3;
  if (shared_.gameState == GameState::SuperHold) return superHoldHold1 || superHoldHold2 || superHoldHold3;
  return false;
}

// With nothing held there is nothing to cancel, though the button still clicks.
void ReelControllerScript::CancelHold() {
  if (!In(shared_.gameState, GameState::IdleHold, GameState::SuperHold)) return;
  if (CancelHoldWouldAct()) {
    if (shared_.gameState == GameState::IdleHold) {
      hold1 = hold2 = hold3 = false;
    } else {
      superHoldHold1 = superHoldHold2 = superHoldHold3 = false;
    }
  }
  Sounds().CancelSound();
}

// A nudge is two steps, one a frame, then the line is judged again. Nudges add
// nothing to the trails. With the last nudge used and no plays left the game
// ends at once rather than leaving a spin that would take the plays below 0.
void ReelControllerScript::NudgingStep(int n) {
  ReelFields r = Reel(n);
  if (r.currentSpin < nudgeLength) {
    MoveReel(n);
    r.currentSpin += 1;
    return;
  }
  if (shared_.nudges < 1) {
    if (shared_.plays <= 0) {
      shared_.gameState = GameState::GoToGameOver;
      gameOverTimer = 0;
    } else {
      shared_.gameState = GameState::Idle;
    }
    StopMusic("NudgeMusic");
  } else {
    shared_.gameState = GameState::Nudges;
  }
  CheckWin();
}

}  // namespace ft
