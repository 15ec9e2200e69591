#pragma once
// The restless player of the whole-game tests: it presses every kind of
// button at random moments, from its own engine, so that a copy of it given
// the same game presses the same buttons.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pcg32.h"
#include "shell/game.h"
#include "shell/game_state.h"
#include "tools/cli/demo.h"

namespace ft {

// Every button of the machine and the board, by the operation it calls.
inline constexpr std::array<std::string_view, 35> kButtons = {
    "SpinReels",   "NudgeReel1",   "NudgeReel2",        "NudgeReel3",    "CancelHold",      "CollectTrail",
    "GambleHi",    "GambleLo",     "StepHiLo",          "SwapTrail1",    "SwapTrail2",      "SwapTrail3",
    "SwapTrail4",  "SwapTrail5",   "SwapTrail6",        "SwapTrail7",    "SwapTrail8",      "SwapTrail9",
    "SwapTrail10", "SwapTrail11",  "SwapTrail12",       "SwapTrail13",   "SwapTrail14",     "SwapTrail15",
    "SwapTrail16", "SwapTrail17",  "SwapTrail18",       "SwapTrail19",   "SwapTrail20",     "BonusStop",
    "BigShotStop", "TakePickAWin", "PickAWinSpinAgain", "CashFlashStop", "StoppaFruitStop",
};

// The exchange button lit at the offered trail's step, 0 when there is none:
// SwapTrail1..10 join trails 1 and 2, SwapTrail11..20 trails 2 and 3.
inline int LitExchange(const SharedState& s, const TrailControllerScript& board) {
  const int t = s.trailPosition;
  const int value = t == 1 ? s.trail1 : t == 2 ? s.trail2 : s.trail3;
  const int k = value - 6;
  if (k < 0 || k > 9) return 0;
  if (t <= 2 && board.canExchange1[k]) return k + 1;
  if (t >= 2 && board.canExchange2[k]) return k + 11;
  return 0;
}

// On an offer, a bold player takes every exchange (each adds a step), gambles
// when the number makes a good call likely, and otherwise steps or takes the
// offer, so that offers climb now and then to the top of the trails.
inline std::string_view BoldOfferChoice(const SharedState& s, const TrailControllerScript& board) {
  if (const int swap = LitExchange(s, board)) return kButtons[8 + swap];
  if (board.hiLoNumber <= 4) return "GambleHi";
  if (board.hiLoNumber >= 9) return "GambleLo";
  if (s.steps >= 1) return "StepHiLo";
  return "CollectTrail";
}

// In one frame in eight the player presses: half the time what a sensible
// player would press (so that games move on), otherwise any button at all,
// by its operation or through the layout's Start and Collect buttons. Its
// choices come from its own engine, so the game's draws are its own.
class RestlessPlayer {
 public:
  explicit RestlessPlayer(std::uint64_t seed) : rng_(seed, 0x5eed) {}

  void MaybePress(Game& g) {
    if (rng_.Below(8) != 0) return;
    if (rng_.Below(2) == 0) {
      const bool onOffer = In(g.shared.gameState, GameState::Trail1, GameState::Trail2, GameState::Trail3);
      const std::string_view choice =
          onOffer ? BoldOfferChoice(g.shared, g.board) : cli::DemoChoice(g.shared);
      if (!choice.empty()) g.Invoke(choice);
      return;
    }
    const std::uint32_t pick = rng_.Below(kButtons.size() + 2);
    if (pick < kButtons.size()) {
      g.Invoke(kButtons[pick]);
    } else if (pick == kButtons.size()) {
      g.Press(g.layout.StartButton);
    } else {
      g.Press(g.layout.CollectButton);
    }
  }

  float FrameLength() {
    static constexpr float kLengths[3] = {1.0f / 60, 0.02f, 1.0f / 30};
    return kLengths[rng_.Below(3)];
  }

 private:
  Pcg32 rng_;
};

}  // namespace ft
