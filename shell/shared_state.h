#pragma once
// The values every controller shares: what the machine is doing, the plays,
// the bank, the trails and the lifetime records. The machine keeps these
// class-wide; here one SharedState belongs to one game instance, so several
// games can run side by side.

#include <string_view>

#include "shell/game_state.h"

namespace ft {

// A game is 20 plays.
inline constexpr int kPlaysPerGame = 20;

// The lifetime records' keys in the game's store.
inline constexpr std::string_view kHighScoreKey = "HighScore";
inline constexpr std::string_view kGamesPlayedKey = "GamesPlayed";
inline constexpr std::string_view kTotalJackpotsKey = "TotalJackpots";

struct SharedState {
  // Class-wide values of GameControllerScript, in declaration order.
  GameState gameState = GameState::StartScreen;
  int plays = kPlaysPerGame;
  int bank = 0;
  int trailPosition = 0;
  int trail1 = 0;
  int trail2 = 0;
  int trail3 = 0;
  int steps = 1;
  int nudges = 0;
  bool featureTrailStarted = false;
  float jackpotAnimTimer = 0;
  float jackpotTimer = 0;
  bool jackpotRepeat = false;
  bool shockwaveRepeat = false;
  bool vortaneRepeat = false;
  bool winSeriesRepeat = false;
  int highScore = 0;
  int gamesPlayed = 0;
  int totalJackpots = 0;

  // Class-wide values of ReelControllerScript (the strips are constant tables).
  int bonusReel = 3;
  int pickAWinSpins = 5;
  int hiddenCash1 = 1;
  int hiddenCash2 = 2;
  int hiddenCash3 = 3;
  bool reelSkillStarted = true;

  // trail1, trail2 or trail3 by number.
  int& Trail(int n) { return n == 1 ? trail1 : n == 2 ? trail2 : trail3; }
  int Trail(int n) const { return n == 1 ? trail1 : n == 2 ? trail2 : trail3; }
};

// The shared values by name, in declaration order, for the scripted runner and
// the saved game; the reel controller lists its class-wide values with its
// own fields.
template <typename V>
void VisitSharedValues(SharedState& s, V& v) {
  v("gameState", s.gameState);
  v("plays", s.plays);
  v("bank", s.bank);
  v("trailPosition", s.trailPosition);
  v("trail1", s.trail1);
  v("trail2", s.trail2);
  v("trail3", s.trail3);
  v("steps", s.steps);
  v("nudges", s.nudges);
  v("featureTrailStarted", s.featureTrailStarted);
  v("jackpotAnimTimer", s.jackpotAnimTimer);
  v("jackpotTimer", s.jackpotTimer);
  v("jackpotRepeat", s.jackpotRepeat);
  v("shockwaveRepeat", s.shockwaveRepeat);
  v("vortaneRepeat", s.vortaneRepeat);
  v("winSeriesRepeat", s.winSeriesRepeat);
  v("highScore", s.highScore);
  v("gamesPlayed", s.gamesPlayed);
  v("totalJackpots", s.totalJackpots);
}

}  // namespace ft
