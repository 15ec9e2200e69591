// The trail lamps follow the trail values only when told to; emptying trails;
// and the way back from the board to idle.

#include <algorithm>

#include "board/trail_controller.h"
#include "shell/screen_layout.h"

namespace ft {

// Lamps 1-5 light as a trail rises in any state but are never darkened here;
// a full refresh of a trail (all 16 lamps, and the symbol lamps of the cash
// trail) happens only in the states that show the whole board.
void TrailControllerScript::CheckTrailLights() {
  LightRisenLamps(1, shared_.trail1);
  LightRisenLamps(2, shared_.trail2);
  LightRisenLamps(3, shared_.trail3);
  using S = GameState;
  const GameState s = shared_.gameState;
  bool wholeBoard = In(s, S::BigShot, S::SkillShot, S::Shockwave, S::JackpotAnim, S::StartScreen, S::GameOver,
                       S::AddingToTrail, S::PickATrail);
  if (wholeBoard || s == S::Trail1) RefreshTrail(1);
  if (wholeBoard || s == S::Trail2) RefreshTrail(2);
  if (wholeBoard || s == S::Trail3) RefreshTrail(3);
}

// Lights lamps 1-5 of trail t up to its value: the layout's own lamps (the
// ones the trail's pointers name), side by side.
void TrailControllerScript::LightRisenLamps(int t, int value) {
  const Color lit = Lit(t);
  std::array<Image, 5>& lamps = layout_.TrailStepImages[t - 1];
  const int upTo = std::min(value, 5);
  for (int k = 0; k < upTo; ++k) lamps[k].color = lit;
}

// Steps 1-5 are images and 6-16 labels (see LampColor); the colours are
// read once, as no lamp is one of them. The lamps are the layout's own (the
// ones the trail's pointers name), side by side: a whole-board state relights
// them in every frame.
void TrailControllerScript::RefreshTrail(int t) {
  const int value = shared_.Trail(t);
  const Color lit = Lit(t);
  const Color unlit = Unlit(t);
  for (int k = 1; k <= 5; ++k) layout_.TrailStepImage(t, k).color = value >= k ? lit : unlit;
  for (int k = 6; k <= 16; ++k) layout_.TrailStepLabel(t, k).color = value >= k ? lit : unlit;
  // The cash trail's steps 6-15 carry the symbol lamps of the line that starts there.
  if (t != 2) return;
  const Color shown = alphaNone;
  const Color dimmed = alphaHalf;
  for (int k = 6; k <= 15; ++k) {
    for (Image& lamp : layout_.SymbolLamps[k - 6]) lamp.color = value >= k ? shown : dimmed;
  }
}

void TrailControllerScript::ClearTrail(int t) {
  shared_.Trail(t) = 0;
  const Color unlit = Unlit(t);
  for (Image* lamp : trailStepImages[t - 1]) lamp->color = unlit;
  for (Label* lamp : trailStepLabels[t - 1]) lamp->color = unlit;
  if (t == 2) {
    const Color dimmed = alphaHalf;
    for (auto& group : symbolLamps) {
      for (Image* lamp : group) lamp->color = dimmed;
    }
  }
}

void TrailControllerScript::WithdrawExchangeOffers() {
  for (int i = 0; i < 10; ++i) {
    canExchange1[i] = false;
    canExchange2[i] = false;
  }
  for (int i = 0; i < 10; ++i) {
    exchange1[i]->image.visible = false;
    exchange2[i]->image.visible = false;
  }
}

void TrailControllerScript::ClearAllTrails() {
  WithdrawExchangeOffers();
  ClearTrail1();
  ClearTrail2();
  ClearTrail3();
  step1Text->color = greenDark;
  step2Text->color = greenDark;
  step3Text->color = greenDark;
}

void TrailControllerScript::TrailToIdle() {
  reelController->ReleaseHolds();
  StopMusic("FeatureMusic");
  ClearAllTrails();
  if (shared_.plays < 1) {
    shared_.gameState = GameState::GoToGameOver;
    reelController->RestartGameOverTimer();
  } else {
    shared_.gameState = GameState::Idle;
  }
}

}  // namespace ft
