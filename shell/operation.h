#pragma once
// The public operations of the game's components, as a type: a press of a
// button, a player's choice and a script's `press` all name one of these.
// Their names, which the scripted runner and tools read and write, come from
// the same list as the type.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace ft {

// Every operation once, in the components' order: the reel controller's, the
// board's, the game controller's, the advert component's, then the sound
// bank's, one per clip in clip order (made from the clips' own list). Each
// row is X(Name, component, call): the component is the member of Game that
// has the operation and the call is what pressing it calls there. The enum,
// the names, the count and Game's table of calls are all made from this list.
#define FT_OPERATIONS(X)                                             \
  X(SpinReels, reel, SpinReels())                                    \
  X(MoveReel1, reel, MoveReel1())                                    \
  X(MoveReel2, reel, MoveReel2())                                    \
  X(MoveReel3, reel, MoveReel3())                                    \
  X(MoveReel1Up, reel, MoveReel1Up())                                \
  X(MoveReel2Up, reel, MoveReel2Up())                                \
  X(MoveReel3Up, reel, MoveReel3Up())                                \
  X(GoToIdle, reel, GoToIdle())                                      \
  X(CheckWin, reel, CheckWin())                                      \
  X(CheckTrails, reel, CheckTrails())                                \
  X(NudgeReel1, reel, NudgeReel1())                                  \
  X(NudgeReel2, reel, NudgeReel2())                                  \
  X(NudgeReel3, reel, NudgeReel3())                                  \
  X(CancelHold, reel, CancelHold())                                  \
  X(SetBestNudgeWinText, reel, SetBestNudgeWinText())                \
  X(CheckBonus, reel, CheckBonus())                                  \
  X(BonusStop, reel, BonusStop())                                    \
  X(BigShotStop, reel, BigShotStop())                                \
  X(TakePickAWin, reel, TakePickAWin())                              \
  X(PickAWinSpinAgain, reel, PickAWinSpinAgain())                    \
  X(CashFlashStop, reel, CashFlashStop())                            \
  X(StoppaFruitStop, reel, StoppaFruitStop())                        \
  X(HideRateMyApp, reel, HideRateMyApp())                            \
  X(CollectTrail, board, CollectTrail())                             \
  X(GambleHi, board, GambleHi())                                     \
  X(GambleLo, board, GambleLo())                                     \
  X(StepHiLo, board, StepHiLo())                                     \
  X(CheckHiLoWin, board, CheckHiLoWin())                             \
  X(SpinningHiLo, board, SpinningHiLo())                             \
  X(ClearTrail1, board, ClearTrail1())                               \
  X(ClearTrail2, board, ClearTrail2())                               \
  X(ClearTrail3, board, ClearTrail3())                               \
  X(ClearAllTrails, board, ClearAllTrails())                         \
  X(TrailToIdle, board, TrailToIdle())                               \
  X(FlashFeature, board, FlashFeature())                             \
  X(CheckTrailLights, board, CheckTrailLights())                     \
  X(CheckIfCanExchange, board, CheckIfCanExchange())                 \
  X(StartFeatureTrail, board, StartFeatureTrail())                   \
  X(FlashExchangeButtons, board, FlashExchangeButtons())             \
  X(MakeExchangeButtonsVisible, board, MakeExchangeButtonsVisible()) \
  X(SwapTrail1, board, SwapTrail(1))                                 \
  X(SwapTrail2, board, SwapTrail(2))                                 \
  X(SwapTrail3, board, SwapTrail(3))                                 \
  X(SwapTrail4, board, SwapTrail(4))                                 \
  X(SwapTrail5, board, SwapTrail(5))                                 \
  X(SwapTrail6, board, SwapTrail(6))                                 \
  X(SwapTrail7, board, SwapTrail(7))                                 \
  X(SwapTrail8, board, SwapTrail(8))                                 \
  X(SwapTrail9, board, SwapTrail(9))                                 \
  X(SwapTrail10, board, SwapTrail(10))                               \
  X(SwapTrail11, board, SwapTrail(11))                               \
  X(SwapTrail12, board, SwapTrail(12))                               \
  X(SwapTrail13, board, SwapTrail(13))                               \
  X(SwapTrail14, board, SwapTrail(14))                               \
  X(SwapTrail15, board, SwapTrail(15))                               \
  X(SwapTrail16, board, SwapTrail(16))                               \
  X(SwapTrail17, board, SwapTrail(17))                               \
  X(SwapTrail18, board, SwapTrail(18))                               \
  X(SwapTrail19, board, SwapTrail(19))                               \
  X(SwapTrail20, board, SwapTrail(20))                               \
  X(ShowCredits, game, ShowCredits())                                \
  X(HideCredits, game, HideCredits())                                \
  X(RateMyApp, game, RateMyApp())                                    \
  X(VortaneApp, game, VortaneApp())                                  \
  X(PrivacyPolicy, game, PrivacyPolicy())                            \
  X(QuenwickLink, game, QuenwickLink())                              \
  X(ShowAdvert, game, ShowAdvert())                                  \
  X(GAsendGameStarted, game, GAsendGameStarted())                    \
  X(GAsendGameCompleteData, game, GAsendGameCompleteData())          \
  X(GAsendJackpot, game, GAsendJackpot())                            \
  X(GAsendVortane, game, GAsendVortane())                            \
  X(GAsendHighScore, game, GAsendHighScore())                        \
  X(ShowAd, ads, ShowAd())                                           \
  FT_CLIPS(FT_SOUND_OPERATION, X)
#define FT_SOUND_OPERATION(clip, X) X(clip##Sound, sounds, clip##Sound())

enum class Operation : std::uint8_t {
#define FT_OPERATION_ENUMERATOR(name, component, call) name,
  FT_OPERATIONS(FT_OPERATION_ENUMERATOR)
#undef FT_OPERATION_ENUMERATOR
};

// The operations' names as the components spell them, in the enum's order.
inline constexpr std::string_view kOperationNames[] = {
#define FT_OPERATION_NAME(name, component, call) #name,
    FT_OPERATIONS(FT_OPERATION_NAME)
#undef FT_OPERATION_NAME
};
inline constexpr int kOperationCount = static_cast<int>(std::size(kOperationNames));

// The operation's name as the components spell it ("SpinReels").
constexpr std::string_view OperationName(Operation op) {
  const auto index = static_cast<std::size_t>(op);
  return index < std::size(kOperationNames) ? kOperationNames[index] : std::string_view{};
}
// The operation of that name, if there is one; names are matched as written.
constexpr std::optional<Operation> ParseOperation(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kOperationNames); ++i) {
    if (kOperationNames[i] == name) return static_cast<Operation>(i);
  }
  return std::nullopt;
}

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
