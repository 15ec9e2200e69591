// The exchange: two rows of ten buttons between the trails, button k level
// with step 6 + k. Row 1 sits between the features and cash trails, row 2
// between the cash and nudge trails. A lit button at the offered trail's step
// moves the offer across at the same step and adds a hi-lo step.

#include <algorithm>

#include "board/trail_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

// A button below the step a trail stands on can no longer be used.
void TrailControllerScript::HidePassedExchangeButtons() {
  const int highest = std::max(shared_.trail1, std::max(shared_.trail2, shared_.trail3));
  // (Written without arithmetic on the trail values, which a script may set
  // to anything.)
  const int passed = highest >= 16 ? 10 : highest > 6 ? highest - 6 : 0;
  for (int k = 0; k < passed; ++k) {
    exchange1[k]->image.visible = false;
    exchange2[k]->image.visible = false;
  }
}

// An exchange is possible when a lit button stands level with a trail next
// to it: row 1 serves trails 1 and 2, row 2 trails 2 and 3.
void TrailControllerScript::CheckIfCanExchange() {
  auto level = [](int value) { return value >= 6 && value <= 15 ? value - 6 : -1; };
  const int k1 = level(shared_.trail1), k2 = level(shared_.trail2), k3 = level(shared_.trail3);
  canExchange = (k1 >= 0 && canExchange1[k1]) || (k2 >= 0 && (canExchange1[k2] || canExchange2[k2])) ||
                (k3 >= 0 && canExchange2[k3]);
}

// Row 1 joins trails 1 and 2, row 2 trails 2 and 3; a lit button moves the
// offer of the trail that stands at its step to the other trail of its row.
int TrailControllerScript::SwapSource(int number) const {
  if (number < 1 || number > 20) return 0;
  const bool row1 = number <= 10;
  const int k = (number - 1) % 10;
  const int step = 6 + k;
  const bool lit = row1 ? canExchange1[k] : canExchange2[k];
  const int lower = row1 ? 1 : 2;
  const int upper = row1 ? 2 : 3;
  if (!lit) return 0;
  for (int trail : {lower, upper}) {
    if (shared_.gameState == OfferState(trail) && shared_.Trail(trail) == step) return trail;
  }
  return 0;
}

bool TrailControllerScript::SwapTrailWouldAct(int number) const { return SwapSource(number) != 0; }

void TrailControllerScript::SwapTrail(int number) {
  if (!SwapTrailWouldAct(number)) return;
  const bool row1 = number <= 10;
  const int k = (number - 1) % 10;
  bool& lit = row1 ? canExchange1[k] : canExchange2[k];
  Button* button = row1 ? exchange1[k] : exchange2[k];
  const int from = SwapSource(number);
  const int to = (row1 ? 1 + 2 : 2 + 3) - from;  // the other trail of the row
  button->image.visible = false;
  shared_.trailPosition = to;
  shared_.Trail(to) = shared_.Trail(from);
  shared_.gameState = OfferState(to);
  shared_.steps = SaturatingAdd(shared_.steps, 1);
  Sounds().ExchangeSound();
  lit = false;
  // Into the nudge trail the offer messages open with the best-win advice.
  if (to == 3) reelController->SetBestNudgeWinText();
}

void TrailControllerScript::FlashExchangeButtons() {
  const Color c = LightPhase() ? alphaHalf : alphaNone;
  for (int i = 0; i < 10; ++i) {
    exchange1[i]->image.color = c;
    exchange2[i]->image.color = c;
  }
}

void TrailControllerScript::MakeExchangeButtonsVisible() {
  for (int i = 0; i < 10; ++i) {
    exchange1[i]->image.color = alphaNone;
    exchange2[i]->image.color = alphaNone;
  }
}

}  // namespace ft
