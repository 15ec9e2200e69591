// Super Hold and Reel Skill: the two skill features on the reels. Both end
// when Start is pressed, in a line evaluation; the line's numbers and bonus
// marks are not read.

#include "reels/reel_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

// Each free reel swings one position a little more than once a second over
// the three positions around where it rested: P+1, P, P-1, P, P+1, ...
void ReelControllerScript::SuperHoldStep() {
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    if (r.superHoldPos == 2) r.superHoldNugeDown = true;
  }
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    if (r.superHoldPos == 0) r.superHoldNugeDown = false;
  }
  superHoldTimer += Dt();
  if (!(superHoldTimer > 1)) return;
  Sounds().PickSound();
  SuperHoldPass(true);
  SuperHoldPass(false);
  superHoldTimer = 0;
}

void ReelControllerScript::SuperHoldPass(bool forward) {
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    if (r.superHoldNugeDown != forward) continue;
    if (!r.superHoldHold && r.currentSpin < nudgeLength) {
      if (forward) {
        MoveReelForwardOnePosition(n);
        r.superHoldPos = SaturatingSub(r.superHoldPos, 1);
      } else {
        MoveReelBackOnePosition(n);
        r.superHoldPos = SaturatingAdd(r.superHoldPos, 1);
      }
      r.currentSpin += 1;
    }
    r.currentSpin = 0;
  }
}

void ReelControllerScript::FinishSuperHold() {
  GoToIdle();
  CheckWin();
  superHoldPos1 = superHoldPos2 = superHoldPos3 = 1;
  superHoldTimer = 0;
  superHoldNugeDown1 = superHoldNugeDown2 = superHoldNugeDown3 = true;
  superHoldHold1 = superHoldHold2 = superHoldHold3 = false;
}

// The reels start together at 16, where the strips do not line up, then step
// together up to seven times a second.
void ReelControllerScript::ReelSkillStep() {
  constexpr float kStartPosition = 16;
  if (shared_.reelSkillStarted) {
    for (int n = 1; n <= 3; ++n) {
      ReelFields r = Reel(n);
      for (int i = 0; r.position != kStartPosition && i < kMostStepsToAnyPosition; ++i) MoveReel(n);
    }
    shared_.reelSkillStarted = false;
    return;
  }
  reelSkillTimer += 7 * Dt();
  if (!(reelSkillTimer > 1)) return;
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    if (r.currentSpin < nudgeLength) {
      MoveReelForwardOnePosition(n);
      r.currentSpin += 1;
    }
    r.currentSpin = 0;
  }
  reelSkillTimer = 0;
}

void ReelControllerScript::FinishReelSkill() {
  GoToIdle();
  CheckWin();
}

}  // namespace ft
