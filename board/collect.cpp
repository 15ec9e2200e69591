// Putting a trail on offer (dealing the exchange buttons), collecting what
// it offers, and flashing the running feature's name on the features trail.

#include <array>

#include "board/trail_controller.h"
#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/game_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

namespace {

// Cash by cash-trail step 6 to 15: the value of the symbol whose line of
// three starts the trail there.
constexpr int CashOfStep(int step) { return step >= 6 && step <= 15 ? kSymbolValue[step - 5] : 0; }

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
  featurePickerAmount = 12;
  DealExchanges();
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
void TrailControllerScript::CollectTrail() {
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

// Each step of the features trail starts its feature. Spin A Win keeps the
// trails lit while it plays; every other feature empties them first.
void TrailControllerScript::CollectFeatureTrail() {
  using S = GameState;
  GameState next = S::Idle;
  switch (shared_.trail1) {
    case 6:
      WithdrawExchangeOffers();
      shared_.gameState = S::SpinAWinStart;
      return;
    case 7:
      shared_.hiddenCash1 = Draw(2, 4);
      shared_.hiddenCash2 = Draw(2, 4);
      shared_.hiddenCash3 = Draw(2, 4);
      next = S::HiddenCash;
      break;
    case 8:
      featurePickerAmount = 12;
      next = S::CashFlash;
      break;
    case 9:
      next = S::StoppaFruit;
      break;
    case 10:
      next = S::SuperHold;
      break;
    case 11:
      shared_.pickAWinSpins = 5;
      next = S::PickAWinStart;
      break;
    case 12:
      shared_.reelSkillStarted = true;
      next = S::ReelSkill;
      break;
    case 13:
      next = S::SkillShot;
      break;
    case 14:
      shared_.winSeriesRepeat = true;
      next = S::WinSeriesStart;
      break;
    case 15:
      featurePickerAmount = 12;
      shockwaveStartTimer = 0;
      shared_.shockwaveRepeat = true;
      ClearAllTrails();
      shared_.trailPosition = 2;
      shared_.gameState = S::Shockwave;
      return;
    case 16:
      featurePickerAmount = 12;
      next = S::Vortane;
      break;
    default:
      TrailToIdle();
      return;
  }
  ClearAllTrails();
  shared_.gameState = next;
}

void TrailControllerScript::CollectCashTrail() {
  if (shared_.trail2 == 15) {
    StartJackpot();
    return;
  }
  if (shared_.trail2 >= 6 && shared_.trail2 <= 14) {
    reelController->addToBank = CashOfStep(shared_.trail2);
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
    reelController->addToBank = CashOfStep(shared_.trail2);
    shared_.gameState = GameState::AddToBank;
  }
  Sounds().WinCashSound();
  collectButton->image.color = redDarkButton;
}

// Pays each step on show once, however many of the three amounts hold it.
void TrailControllerScript::CollectVortane() {
  for (int v = 6; v <= 15; ++v) {
    if (v == vortaneAmount1 || v == vortaneAmount2 || v == vortaneAmount3) {
      reelController->addToBank = SaturatingAdd(reelController->addToBank, CashOfStep(v));
    }
  }
  Sounds().WinCashSound();
  collectButton->image.color = redDarkButton;
  shared_.gameState = GameState::AddToBank;
}

void TrailControllerScript::FlashFeature() {
  int step = 0;
  switch (shared_.gameState) {
    case GameState::SpinAWin:
      step = 6;
      break;
    case GameState::HiddenCash:
      step = 7;
      break;
    case GameState::CashFlash:
      step = 8;
      break;
    case GameState::StoppaFruit:
      step = 9;
      break;
    case GameState::SuperHold:
      step = 10;
      break;
    case GameState::PickAWin:
      step = 11;
      break;
    case GameState::ReelSkill:
      step = 12;
      break;
    case GameState::SkillShot:
      step = 13;
      break;
    case GameState::WinSeries:
      step = 14;
      break;
    case GameState::Shockwave:
      step = 15;
      break;
    case GameState::Vortane:
      step = 16;
      break;
    default:
      return;
  }
  LampColor(1, step) = LightPhase() ? blueLight : blueDark;
}

}  // namespace ft
