// The bonus marks, the choice between a bonus and a trail offer, the bonus
// reel on the message line, its seven outcomes, the Big Shot hand-over and
// the Stepper.

#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

void ReelControllerScript::CheckForBonus() {
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    if (MarkAt(n, r.tempPos) == kBonusMark) {
      r.bonus = true;
      shared_.gameState = GameState::GoToBonus;
      Sounds().BonusSound();
    }
  }
}

// A trail in its feature zone always wins over a pending bonus; two or more
// such trails are offered for a pick.
void ReelControllerScript::CheckIfTrailActive() {
  if (bonus1 || bonus2 || bonus3) {
    shared_.gameState = GameState::GoToBonus;
    Sounds().BonusSound();
  }
  int inZone = 0;
  int first = 0;
  for (int t = 1; t <= 3; ++t) {
    if (shared_.Trail(t) >= 6) {
      ++inZone;
      if (first == 0) first = t;
    }
  }
  if (inZone >= 2) {
    shared_.gameState = GameState::PickATrail;
    SetMessage("PICK A TRAIL");
    return;
  }
  if (first != 0) OfferTrail(first);
}

// The board deals the offer at its next frame step (featureTrailStarted).
void ReelControllerScript::PutTrailOnOffer(int n) {
  shared_.gameState = OfferState(n);
  shared_.featureTrailStarted = true;
  shared_.trailPosition = n;
  shared_.steps = 1;
}

// A trail feature that starts forfeits pending bonuses and Stepper steps.
void ReelControllerScript::OfferTrail(int n) {
  PutTrailOnOffer(n);
  stepperSteps = 0;
  bonus1 = bonus2 = bonus3 = false;
  PlayMusic("FeatureMusic");
}

void ReelControllerScript::GoToBonusStep() {
  SetMessage("BONUS");
  bonusStartTimer += Dt();
  if (bonusStartTimer > 1) {
    bonusStartTimer = 0;
    shared_.gameState = GameState::Bonus;
  }
}

// The bonus reel shows one name a frame; the outcome is whatever is showing
// when the player stops it.
void ReelControllerScript::BonusReelStep() {
  if (bonus1) {
    shared_.bonusReel = 1;
  } else if (bonus2) {
    shared_.bonusReel = 2;
  } else if (bonus3) {
    shared_.bonusReel = 3;
  }
  bonusType = bonusType >= 6 || bonusType < 0 ? 0 : bonusType + 1;
  FlashStartButton();
  SetMessage(bonusArray[bonusType]);
}

bool ReelControllerScript::BonusStopWouldAct() const { return shared_.gameState == GameState::Bonus; }

void ReelControllerScript::BonusStop() {
  if (!BonusStopWouldAct()) return;
  const int reel = shared_.bonusReel;
  ReelFields r = Reel(reel);
  r.bonus = false;
  switch (bonusType) {
    case 0:  // BOOST
      r.addToTrail = SaturatingAdd(r.addToTrail, Draw(1, 3));
      shared_.gameState = GameState::AddingToTrail;
      break;
    case 1:  // SUPER BOOST
      r.addToTrail = SaturatingAdd(r.addToTrail, Draw(3, 5));
      shared_.gameState = GameState::AddingToTrail;
      break;
    case 2:
      NumbersInView();
      break;
    case 3:  // DOUBLE TRAIL
      r.addToTrail = SaturatingAdd(r.addToTrail, shared_.Trail(reel));
      shared_.gameState = GameState::AddingToTrail;
      break;
    case 4:  // BIG SHOT
      trailController->RestartBigShotCounter();
      bigShotStartTimer = 0;
      shared_.gameState = GameState::GoToBigShot;
      break;
    case 5:  // RESPIN: a free spin, with any reels held during the bonus reel
      bonus1 = bonus2 = bonus3 = false;
      shared_.plays = SaturatingAdd(shared_.plays, 1);
      shared_.gameState = GameState::Idle;
      SpinReels();
      break;
    default:  // STEPPER
      bonus1 = bonus2 = bonus3 = false;
      stepperSteps = Draw(3, kMostStepperSteps);
      shared_.gameState = GameState::Stepper;
      break;
  }
}

// Adds the numbers of all nine rows in view: the win line, the row before it
// and the row after it, wrapping at the strip ends.
void ReelControllerScript::NumbersInView() {
  int* line[3] = {&reel1NIV, &reel2NIV, &reel3NIV};
  int* before[3] = {&reel1NIVAbove, &reel2NIVAbove, &reel3NIVAbove};
  int* after[3] = {&reel1NIVBelow, &reel2NIVBelow, &reel3NIVBelow};
  for (int n = 1; n <= 3; ++n) {
    int p = StripPosition(Reel(n).position);
    *line[n - 1] = p - 1;
    *before[n - 1] = p - 2 < 0 ? kStripLength - 1 : p - 2;
    *after[n - 1] = p >= kStripLength ? 0 : p;
  }
  for (int* const* rows : {line, before, after}) {
    for (int n = 1; n <= 3; ++n) {
      int mark = MarkAt(n, *rows[n - 1]);
      if (mark <= 7) Reel(n).addToTrail = SaturatingAdd(Reel(n).addToTrail, mark);
    }
  }
  shared_.gameState = GameState::AddingToTrail;
}

// The Big Shot proper starts in the eleventh frame after the stop.
void ReelControllerScript::BigShotStartCounter() {
  bigShotStartTimer = SaturatingAdd(bigShotStartTimer, 1);
  if (bigShotStartTimer >= 11) shared_.gameState = GameState::BigShot;
}

bool ReelControllerScript::BigShotStopWouldAct() const { return shared_.gameState == GameState::BigShot; }

void ReelControllerScript::BigShotStop() {
  if (!BigShotStopWouldAct()) return;
  if (shared_.trail1 < 6 && shared_.trail2 < 6 && shared_.trail3 < 6) GoToIdle();
  CheckIfTrailActive();
}

// One step a second: every reel moves on one position and the new line is
// judged as if it had been spun, at no cost of a play.
void ReelControllerScript::StepperStep() {
  SetMessage("STEPPER");
  stepperTimer += Dt();
  if (stepperTimer >= 1) {
    checkedForBonus = false;
    stepperTimer = 0;
    stepperRun = true;
  } else if (!stepperRun) {
    currentSpin1 = currentSpin2 = currentSpin3 = 0;
    return;
  }
  for (int n = 1; n <= 3; ++n) {
    if (Reel(n).currentSpin < nudgeLength) MoveReelForwardOnePosition(n);
  }
  stepperSteps = SaturatingSub(stepperSteps, 1);
  stepperRun = false;
  GoToIdle();
  CheckWin();
  CheckTrails();
}

}  // namespace ft
