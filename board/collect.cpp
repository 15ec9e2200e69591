// Putting a trail on offer (dealing the exchange buttons), collecting what
// it offers, and flashing the running feature's name on the features trail.

#include <array>

#include "board/trail_controller.h"
#include "board/trail_prizes.h"
#include "shell/game_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

namespace {

// The exchange offers an offer opens with, by how many are drawn: on the
// features trail row 1 takes the even indices and row 2 the odd ones; on the
// cash and nudge trails the rows swap.
struct Offers {
  int count;
  std::array<int, 4> index;
};
constexpr std::array<Offers, 5> kEvenOffers = {
    {{2, {2, 8}}, {3, {2, 6, 8}}, {3, {2, 6, 8}}, {4, {2, 4, 6, 8}}, {4, {2, 4, 6, 8}}}};
constexpr std::array<Offers, 5> kOddOffers = {
    {{2, {3, 5}}, {2, {3, 5}}, {3, {3, 5, 7}}, {3, {3, 5, 7}}, {4, {3, 5, 7, 9}}}};

}  // namespace

void TrailControllerScript::StartFeatureTrail() {
  if (shared_.gameState == GameState::Trail3) reelController->SetBestNudgeWinText();
  numberOfExchanges = Draw(4, 8);
  featurePickerAmount = kFeaturePickerDraws;
  DealExchanges();
}

void TrailControllerScript::DrawHiddenCash() {
  shared_.hiddenCash1 = Draw(2, 4);
  shared_.hiddenCash2 = Draw(2, 4);
  shared_.hiddenCash3 = Draw(2, 4);
}

void TrailControllerScript::DealExchanges() {
  const GameState s = shared_.gameState;
  if (!In(s, GameState::Trail1, GameState::Trail2, GameState::Trail3)) return;
  if (numberOfExchanges < 4 || numberOfExchanges > 8) return;
  const Offers& evens = kEvenOffers[numberOfExchanges - 4];
  const Offers& odds = kOddOffers[numberOfExchanges - 4];
  const bool featuresTrail = s == GameState::Trail1;
  const Offers& row1 = featuresTrail ? evens : odds;
  const Offers& row2 = featuresTrail ? odds : evens;
  for (int j = 0; j < row1.count; ++j) {
    exchange1[row1.index[j]]->image.visible = true;
    canExchange1[row1.index[j]] = true;
  }
  for (int j = 0; j < row2.count; ++j) {
    exchange2[row2.index[j]]->image.visible = true;
    canExchange2[row2.index[j]] = true;
  }
}

// Acts on the state the press found; a state it sets is not collected in the
// same press.
// The cash trail pays from step 6 and gives the jackpot at its step 15;
// elsewhere on it a press only sounds. Shockwave's collect waits for its
// start guard (CollectShockwave).
bool TrailControllerScript::CollectTrailWouldAct() const {
  switch (shared_.gameState) {
    case GameState::Trail1:
    case GameState::Trail3:
    case GameState::Vortane:
      return true;
    case GameState::Trail2:
      return shared_.trail2 >= 6 && shared_.trail2 <= kCashJackpotStep;
    case GameState::Shockwave:
      return shockwaveStartTimer > 1;
    default:
      return false;
  }
}

void TrailControllerScript::CollectTrail() {
  if (!CollectTrailWouldAct()) {
    if (shared_.gameState == GameState::Trail2) Sounds().WinCashSound();
    return;
  }
  switch (shared_.gameState) {
    case GameState::Trail1:
      CollectFeatureTrail();
      break;
    case GameState::Trail2:
      CollectCashTrail();
      break;
    case GameState::Trail3:
      CollectNudgeTrail();
      break;
    case GameState::Shockwave:
      CollectShockwave();
      break;
    case GameState::Vortane:
      CollectVortane();
      break;
    default:
      break;
  }
}

// Each step of the features trail starts its feature (kTrailFeatures), with
// what the feature needs set first. Spin A Win keeps the trails lit while it
// plays; every other feature empties them.
void TrailControllerScript::CollectFeatureTrail() {
  using S = GameState;
  const TrailFeature* feature = FeatureOfStep(shared_.trail1);
  if (feature == nullptr) {
    TrailToIdle();
    return;
  }
  switch (feature->start) {
    case S::SpinAWinStart:
      WithdrawExchangeOffers();
      shared_.gameState = S::SpinAWinStart;
      return;
    case S::HiddenCash:
      DrawHiddenCash();
      break;
    case S::CashFlash:
    case S::Vortane:
      featurePickerAmount = kFeaturePickerDraws;
      break;
    case S::PickAWinStart:
      shared_.pickAWinSpins = 5;
      break;
    case S::ReelSkill:
      shared_.reelSkillStarted = true;
      break;
    case S::WinSeriesStart:
      shared_.winSeriesRepeat = true;
      break;
    case S::Shockwave:
      featurePickerAmount = kFeaturePickerDraws;
      shockwaveStartTimer = 0;
      shared_.shockwaveRepeat = true;
      ClearAllTrails();
      shared_.trailPosition = 2;
      shared_.gameState = S::Shockwave;
      return;
    default:
      break;
  }
  ClearAllTrails();
  shared_.gameState = feature->start;
}

void TrailControllerScript::CollectCashTrail() {
  if (shared_.trail2 == 15) {
    StartJackpot();
    return;
  }
  if (shared_.trail2 >= 6 && shared_.trail2 <= 14) {
    reelController->SetBankToCountUp(CashOfStep(shared_.trail2));
    shared_.gameState = GameState::AddToBank;
  }
  Sounds().WinCashSound();
}

// The jackpot animation, with its £100 at the end (the board's frame step).
void TrailControllerScript::StartJackpot() {
  StopMusic("FeatureMusic");
  shared_.gameState = GameState::JackpotAnim;
  shared_.totalJackpots = SaturatingAdd(shared_.totalJackpots, 1);
  gameController->GAsendJackpot();
  Sounds().JackpotSound();
}

// The nudges were set from the trail while it was on offer.
void TrailControllerScript::CollectNudgeTrail() {
  shared_.gameState = GameState::Nudges;
  StopMusic("FeatureMusic");
  PlayMusic("NudgeMusic");
  ClearAllTrails();
}

// Guarded until the picker has run twice, so the press that started the
// feature cannot also end it.
void TrailControllerScript::CollectShockwave() {
  if (!(shockwaveStartTimer > 1)) return;
  if (shared_.trail2 >= 6 && shared_.trail2 <= 15) {
    reelController->SetBankToCountUp(CashOfStep(shared_.trail2));
    shared_.gameState = GameState::AddToBank;
  }
  Sounds().WinCashSound();
  collectButton->image.color = redDarkButton;
}

// Pays each step on show once, however many of the three amounts hold it.
void TrailControllerScript::CollectVortane() {
  for (int v = 6; v <= 15; ++v) {
    if (v == vortaneAmount1 || v == vortaneAmount2 || v == vortaneAmount3) {
      reelController->AddBankToCountUp(CashOfStep(v));
    }
  }
  Sounds().WinCashSound();
  collectButton->image.color = redDarkButton;
  shared_.gameState = GameState::AddToBank;
}

void TrailControllerScript::FlashFeature() {
  const int step = StepOfRunningFeature(shared_.gameState);
  if (step != 0) LampColor(1, step) = LightPhase() ? blueLight : blueDark;
}

}  // namespace ft
