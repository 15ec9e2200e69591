// The board's frame step.
//
// How the frame step works: like the reel controller's, it is a fixed list
// of steps run top to bottom in every frame. Each step tests the state as it
// stands when the step is reached, so a state set by an earlier step is seen
// by the later ones in the same frame (a trail reaching 16 starts its award
// before the lamps are refreshed at the end). The lamps are recoloured near
// the end of every frame, after everything that moves the trails.

#include <algorithm>

#include "board/trail_controller.h"
#include "board/trail_prizes.h"
#include "shell/game_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

void TrailControllerScript::FrameStep() {
  using S = GameState;
  const GameState& state = shared_.gameState;

  FlashFeature();                                                                     // 1
  if (state == S::Trail3) AwardNudges();                                              // 2
  if (In(state, S::StartScreen, S::GameOver)) StartScreenChase();                     // 3
  if (state == S::JackpotAnim) JackpotAnimation();                                    // 4
  if (!In(state, S::JackpotAnim, S::StartScreen, S::GameOver)) StepSixteenEffects();  // 5
  if (shared_.featureTrailStarted) {                                                  // 6
    StartFeatureTrail();
    shared_.featureTrailStarted = false;
  }
  if (state != S::JackpotAnim) HidePassedExchangeButtons();                    // 7
  AdvanceFlashClock();                                                         // 8
  if (state == S::BigShot) BigShotCounter();                                   // 9
  if (state == S::SkillShot) SkillShot();                                      // 10
  if (state == S::Shockwave) ShockwavePicker();                                // 11
  if (state == S::Vortane) VortanePicker();                                    // 12
  if (shared_.steps > 3) shared_.steps = 3;                                    // 13
  GambleStep();                                                                // 14
  if (In(state, S::Trail1, S::Trail2, S::Trail3)) OfferButtonsAndStepLamps();  // 15
  if (In(state, S::Shockwave, S::Vortane)) {                                   // 16
    collectButton->image.color = LightPhase() ? redDarkButton : redLight;
  }
  if (shared_.steps < 1) stepButton->image.color = redDarkButton;  // 17
  CheckTrailLights();                                              // 18
  CheckIfCanExchange();                                            // 19
  ClearTrailsNotOnOffer();                                         // 20
}

// The nudge trail's nudges by step 6 to 15 (kTrailNudges).
void TrailControllerScript::AwardNudges() {
  if (const int nudges = NudgesOfStep(shared_.trail3)) shared_.nudges = nudges;
}

// Between games the three trails climb together, ten steps a second, and
// start again from 0 after showing 16.
void TrailControllerScript::StartScreenChase() {
  gameOverTimer += Dt() * 10;
  if (gameOverTimer > 1) {
    gameOverTimer = 0;
    shared_.trail1 = SaturatingAdd(shared_.trail1, 1);
    shared_.trail2 = SaturatingAdd(shared_.trail2, 1);
    shared_.trail3 = SaturatingAdd(shared_.trail3, 1);
    CheckTrailLights();
  }
  for (int t = 1; t <= 3; ++t) {
    if (shared_.Trail(t) > 16) shared_.Trail(t) = 0;
  }
}

// Trails 1 and 3 and trail 2 light in turn, a quarter of a second each; after
// twelve seconds the £100 goes to the bank.
void TrailControllerScript::JackpotAnimation() {
  const bool firstLook = shared_.jackpotAnimTimer >= 0.25f;
  const Color buttons = firstLook ? redDarkButton : redLight;
  hiButton->image.color = buttons;
  loButton->image.color = buttons;
  stepButton->image.color = buttons;
  if (firstLook) {
    shared_.trail1 = 16;
    shared_.trail3 = 16;
    ClearTrail2();
  } else {
    ClearTrail1();
    ClearTrail3();
    shared_.trail2 = 16;
  }
  CheckTrailLights();
  step1Text->color = firstLook ? greenDark : greenLight;
  step2Text->color = firstLook ? greenLight : greenDark;
  step3Text->color = firstLook ? greenDark : greenLight;
  vortaneText->color = firstLook ? redDark : redLight;
  for (int i = 0; i < 10; ++i) {
    exchange1[i]->image.visible = !firstLook;
    exchange2[i]->image.visible = !firstLook;
  }
  if (shared_.jackpotTimer > 12) {
    ClearAllTrails();
    reelController->SetBankToCountUp(kJackpotCash);
    shared_.gameState = GameState::AddToBank;
    Sounds().WinCashSound();
  }
}

// A trail that reaches 16 gives its top award at once: Vortane on the
// features trail, the jackpot on the other two. Vortane always starts with its
// twelve draws. When the cash and nudge trails reach 16 together, one jackpot
// is started, not two for the single payout.
void TrailControllerScript::StepSixteenEffects() {
  if (shared_.trail1 == 16) {
    Sounds().VortaneSound();
    shared_.gameState = GameState::Vortane;
    gameController->GAsendVortane();
    shared_.vortaneRepeat = true;
    featurePickerAmount = kFeaturePickerDraws;
    ClearAllTrails();
  }
  if (shared_.trail2 == 16) {
    StartJackpot();
    shared_.jackpotRepeat = true;
  }
  if (shared_.trail3 == 16 && shared_.gameState != GameState::JackpotAnim) {
    StartJackpot();
    shared_.jackpotRepeat = true;
  }
}

void TrailControllerScript::AdvanceFlashClock() {
  flashTimer += Dt() * 200;
  if (flashTimer >= flashTimerMax) flashTimer = 0;
}

// The Big Shot counter runs up and down between 1 and 10, fifteen ticks a
// second, and drives the trail of the reel whose bonus it is.
void TrailControllerScript::BigShotCounter() {
  bigShotTimer += Dt() * 15;
  if (bigShotTimer >= 1) {
    bigShotTimer = 0;
    bigShotCounter = SaturatingAdd(bigShotCounter, bigShotCountingUp ? 1 : -1);
    int turningPoint = std::min(Draw(1, 19), 10);
    if (bigShotCounter >= turningPoint) bigShotCountingUp = false;
    if (bigShotCounter < 2) bigShotCountingUp = true;
  }
  shared_.Trail(shared_.bonusReel) = bigShotCounter;
  CheckTrailLights();
}

// Each trail bounces on its own between 6 and 15 until Start freezes them.
void TrailControllerScript::SkillShot() {
  skillShotTimer += Dt() * 15;
  if (skillShotTimer >= 1) {
    skillShotTimer = 0;
    bool* countingUp[3] = {&skillShotCountingUp1, &skillShotCountingUp2, &skillShotCountingUp3};
    for (int t = 1; t <= 3; ++t)
      shared_.Trail(t) = SaturatingAdd(shared_.Trail(t), *countingUp[t - 1] ? 1 : -1);
    for (int t = 1; t <= 3; ++t) {
      int turningPoint = std::min(Draw(1, 27), 15);
      if (shared_.Trail(t) >= turningPoint) *countingUp[t - 1] = false;
      if (shared_.Trail(t) < 7) *countingUp[t - 1] = true;
    }
  }
  CheckTrailLights();
}

void TrailControllerScript::ClearTrailsNotOnOffer() {
  switch (shared_.gameState) {
    case GameState::Trail1:
      ClearTrail2();
      ClearTrail3();
      break;
    case GameState::Trail2:
      ClearTrail1();
      ClearTrail3();
      break;
    case GameState::Trail3:
      ClearTrail1();
      ClearTrail2();
      break;
    default:
      break;
  }
}

}  // namespace ft
