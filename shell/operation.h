#pragma once
// The public operations of the game's components, as a type: a press of a
// button, a player's choice and a script's `press` all name one of these.
// Their names, which the scripted runner and tools read and write, are kept
// in one table beside them (operation.cpp).

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace ft {

// In the components' order: the reel controller's, the board's, the game
// controller's, the advert component's, then the sound bank's, in clip order.
enum class Operation : std::uint8_t {
  SpinReels,
  MoveReel1,
  MoveReel2,
  MoveReel3,
  MoveReel1Up,
  MoveReel2Up,
  MoveReel3Up,
  GoToIdle,
  CheckWin,
  CheckTrails,
  NudgeReel1,
  NudgeReel2,
  NudgeReel3,
  CancelHold,
  SetBestNudgeWinText,
  CheckBonus,
  BonusStop,
  BigShotStop,
  TakePickAWin,
  PickAWinSpinAgain,
  CashFlashStop,
  StoppaFruitStop,
  HideRateMyApp,
  CollectTrail,
  GambleHi,
  GambleLo,
  StepHiLo,
  CheckHiLoWin,
  SpinningHiLo,
  ClearTrail1,
  ClearTrail2,
  ClearTrail3,
  ClearAllTrails,
  TrailToIdle,
  FlashFeature,
  CheckTrailLights,
  CheckIfCanExchange,
  StartFeatureTrail,
  FlashExchangeButtons,
  MakeExchangeButtonsVisible,
  SwapTrail1,
  SwapTrail2,
  SwapTrail3,
  SwapTrail4,
  SwapTrail5,
  SwapTrail6,
  SwapTrail7,
  SwapTrail8,
  SwapTrail9,
  SwapTrail10,
  SwapTrail11,
  SwapTrail12,
  SwapTrail13,
  SwapTrail14,
  SwapTrail15,
  SwapTrail16,
  SwapTrail17,
  SwapTrail18,
  SwapTrail19,
  SwapTrail20,
  ShowCredits,
  HideCredits,
  RateMyApp,
  VortaneApp,
  PrivacyPolicy,
  QuenwickLink,
  ShowAdvert,
  GAsendGameStarted,
  GAsendGameCompleteData,
  GAsendJackpot,
  GAsendVortane,
  GAsendHighScore,
  ShowAd,
  BlipSound,
  BonusSound,
  CancelSound,
  GameOverSound,
  HoldSound,
  JackpotSound,
  NudgesSound,
  ReelSound,
  TrailHeldSound,
  WinCashSound,
  PickSound,
  VortaneSound,
  ExchangeSound,
  LoseSound,
  YesSound,
  AddToBankSound,
  StepSound,
};
inline constexpr int kOperationCount = 90;

// The operation's name as the components spell it ("SpinReels").
std::string_view OperationName(Operation op);
// The operation of that name, if there is one.
std::optional<Operation> ParseOperation(std::string_view name);

// SwapTrail1..SwapTrail20 by number.
constexpr Operation SwapTrailOperation(int number) {
  return static_cast<Operation>(static_cast<int>(Operation::SwapTrail1) + number - 1);
}
// NudgeReel1..NudgeReel3 by reel.
constexpr Operation NudgeReelOperation(int reel) {
  return static_cast<Operation>(static_cast<int>(Operation::NudgeReel1) + reel - 1);
}
// The sound bank's operation that plays the clip.
constexpr Operation SoundOperation(Clip clip) {
  return static_cast<Operation>(static_cast<int>(Operation::BlipSound) + static_cast<int>(clip));
}

}  // namespace ft
