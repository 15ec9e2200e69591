// Whole games, seeded, played by a restless player who presses every kind of
// button at random moments, with the machine's ranges checked after every
// frame and every game required to end.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "platform/pcg32.h"
#include "shell/game.h"
#include "shell/game_state.h"
#include "tools/cli/demo.h"

namespace ft {
namespace {

// About six seconds in the debug and sanitizer builds.
constexpr int kGames = 1000;

// A game is at most 20 plays plus the repeats they buy, and every wait in it
// ends by itself within seconds or at the player's next useful press, about
// every 16 frames. The longest legitimate stretch of a play is 99 nudges
// (about 2,000 frames) with a jackpot (720 frames of 1/60 s) and its
// count-ups: some 5,000 frames a play, 100,000 a game. These games in fact
// end within about 11,000 frames; one still running at twice the worst case
// is stuck.
constexpr long long kFrameBound = 200'000;

// Every button of the machine and the board, by the operation it calls.
constexpr std::array<std::string_view, 35> kButtons = {
    "SpinReels",   "NudgeReel1",   "NudgeReel2",        "NudgeReel3",    "CancelHold",      "CollectTrail",
    "GambleHi",    "GambleLo",     "StepHiLo",          "SwapTrail1",    "SwapTrail2",      "SwapTrail3",
    "SwapTrail4",  "SwapTrail5",   "SwapTrail6",        "SwapTrail7",    "SwapTrail8",      "SwapTrail9",
    "SwapTrail10", "SwapTrail11",  "SwapTrail12",       "SwapTrail13",   "SwapTrail14",     "SwapTrail15",
    "SwapTrail16", "SwapTrail17",  "SwapTrail18",       "SwapTrail19",   "SwapTrail20",     "BonusStop",
    "BigShotStop", "TakePickAWin", "PickAWinSpinAgain", "CashFlashStop", "StoppaFruitStop",
};

// The exchange button lit at the offered trail's step, 0 when there is none:
// SwapTrail1..10 join trails 1 and 2, SwapTrail11..20 trails 2 and 3.
int LitExchange(const SharedState& s, const TrailControllerScript& board) {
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
std::string_view BoldOfferChoice(const SharedState& s, const TrailControllerScript& board) {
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

bool KnownState(GameState s) {
  const auto index = static_cast<int>(s);
  if (index < 0 || index >= kGameStateCount) return false;
  const auto back = ParseState(StateName(s));
  return back.has_value() && *back == s;
}

// What is wrong after a frame, or null. `lastBank` is the bank after the
// previous frame of the same game, or 0 before it began.
const char* RangeFault(const SharedState& s, const ReelControllerScript& reel, int lastBank) {
  if (!KnownState(s.gameState)) return "a state outside the catalogue";
  if (s.plays < -1) return "plays below -1";
  if (s.bank < lastBank) return "the bank went down";
  if (s.steps < 0 || s.steps > 3) return "steps outside 0..3";
  if (reel.bonusType < 0 || reel.bonusType > 6) return "bonusType outside 0..6";
  if (!In(s.gameState, GameState::StartScreen, GameState::GameOver)) {
    for (int trail : {s.trail1, s.trail2, s.trail3}) {
      if (trail < -1 || trail > 16) return "a trail outside -1..16";
    }
  }
  return nullptr;
}

struct GameResult {
  bool ended = false;
  long long frames = 0;
  std::string fault;
};

// Plays from the start screen or game over through one whole game.
GameResult PlayOneGame(Game& g, RestlessPlayer& player) {
  GameResult result;
  bool started = false;
  int lastBank = 0;
  while (result.frames < kFrameBound) {
    player.MaybePress(g);
    g.Frame();
    ++result.frames;
    const GameState s = g.shared.gameState;
    if (!started && !In(s, GameState::StartScreen, GameState::GameOver)) {
      started = true;
      lastBank = 0;  // until now the bank showed the last game's
    }
    if (const char* fault = RangeFault(g.shared, g.reel, started ? lastBank : g.shared.bank)) {
      result.fault = std::string(fault) + " in \"" + std::string(KnownState(s) ? StateName(s) : "?") +
                     "\" at frame " + std::to_string(result.frames);
      return result;
    }
    lastBank = g.shared.bank;
    if (started && s == GameState::GameOver) {
      result.ended = true;
      return result;
    }
  }
  return result;
}

// One machine plays the games one after another, as in one long sitting, so
// that whatever a game leaves behind (stepper steps, the bonus reel's place,
// the records, the rate prompt) meets the next one. Each game is reseeded.
TEST(WholeGame, SeededGamesStayInRangeAndEnd) {
  HeadlessPlatform p;
  Game g(p.View());
  g.Start();
  long long longest = 0;
  for (int game = 0; game < kGames; ++game) {
    const auto seed = static_cast<std::uint64_t>(1000 + game);
    p.random.Reseed(seed);
    RestlessPlayer player(seed);
    p.clock.dt = player.FrameLength();
    const GameResult r = PlayOneGame(g, player);
    ASSERT_TRUE(r.fault.empty()) << "game " << game << " (seed " << seed << "): " << r.fault;
    ASSERT_TRUE(r.ended) << "game " << game << " (seed " << seed << "): no game over within " << kFrameBound
                         << " frames";
    if (r.frames > longest) longest = r.frames;
    p.audio.ClearPlayed();
  }
  EXPECT_EQ(g.shared.gamesPlayed, kGames);
  RecordProperty("LongestGameFrames", std::to_string(longest));
}

}  // namespace
}  // namespace ft
