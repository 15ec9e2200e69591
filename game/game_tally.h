#pragma once
// What the game being played has won so far: its best single win, the
// features it played and the jackpots it won. The game instance keeps it as
// the machine plays, so that it survives a saved and resumed game, and the
// front ends show it in the recall of finished games and the result card.

#include <algorithm>

#include "board/trail_prizes.h"
#include "shell/game_state.h"
#include "shell/saturating.h"
#include "shell/shared_state.h"

namespace ft {

// A feature starts from the features trail (or a repeat of one), or Big
// Shot from the bonus reel.
constexpr bool StartsAFeature(GameState s) { return StepStartedBy(s) != 0 || s == GameState::GoToBigShot; }

struct GameTally {
  int bestWin = 0;
  int featuresWon = 0;
  int jackpotsWon = 0;
  // The machine as last looked at.
  GameState seen = GameState::StartScreen;
  int seenJackpots = 0;

  // Looks at the machine after a frame or a press. A game begins when the
  // machine leaves the start screen or game over; a win is the whole prize
  // about to be counted into the bank. Jackpots are counted while a game is
  // on, so the records read in at its end never count as this game's.
  void Observe(const SharedState& s, int prizeToCount) {
    const bool between = In(seen, GameState::StartScreen, GameState::GameOver);
    const bool playing =
        !In(s.gameState, GameState::StartScreen, GameState::GameOver, GameState::GoToGameOver);
    if (between && !In(s.gameState, GameState::StartScreen, GameState::GameOver)) {
      bestWin = featuresWon = jackpotsWon = 0;
    }
    if (s.gameState != seen && StartsAFeature(s.gameState)) {
      featuresWon = SaturatingAdd(featuresWon, 1);
    }
    if (playing && s.totalJackpots > seenJackpots) {
      jackpotsWon = SaturatingAdd(jackpotsWon, SaturatingSub(s.totalJackpots, seenJackpots));
    }
    bestWin = std::max(bestWin, prizeToCount);
    seen = s.gameState;
    seenJackpots = s.totalJackpots;
  }

  template <typename V>
  void VisitFields(V& v) {
    v("bestWin", bestWin);
    v("featuresWon", featuresWon);
    v("jackpotsWon", jackpotsWon);
    v("seen", seen);
    v("seenJackpots", seenJackpots);
  }
};

}  // namespace ft
