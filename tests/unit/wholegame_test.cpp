// Whole games, seeded, played by a restless player who presses every kind of
// button at random moments, with the machine's ranges checked after every
// frame and every game required to end.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/headless.h"
#include "platform/pcg32.h"
#include "players/player.h"
#include "shell/game_state.h"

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

// Plays from the start screen or game over through one whole game in frames
// of dt, checking the machine's ranges after every frame.
GameResult PlayOneGame(Game& g, script::RestlessPlayer& player, float dt) {
  GameResult result;
  bool started = false;
  int lastBank = 0;
  const script::PlayOutcome outcome = script::PlayUntil(
      g, player, script::PlayGoal{GameState::GameOver, kFrameBound}, [&] { g.Frame(dt); },
      [&](long long frame) {
        const GameState s = g.shared.gameState;
        if (!started && !In(s, GameState::StartScreen, GameState::GameOver)) {
          started = true;
          lastBank = 0;  // until now the bank showed the last game's
        }
        if (const char* fault = RangeFault(g.shared, g.reel, started ? lastBank : g.shared.bank)) {
          result.fault = std::string(fault) + " in \"" + std::string(KnownState(s) ? StateName(s) : "?") +
                         "\" at frame " + std::to_string(frame);
          return false;
        }
        lastBank = g.shared.bank;
        return true;
      });
  result.ended = outcome.reached;
  result.frames = outcome.frames;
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
    Pcg32Random choices(seed, 0x5eed);
    script::RestlessPlayer player(choices);
    const GameResult r = PlayOneGame(g, player, player.FrameLength());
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
