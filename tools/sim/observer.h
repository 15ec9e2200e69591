#pragma once
// Watches a game from outside, through the values the core exposes, and
// counts what happened in it: the simulator never changes a rule to learn
// something. It is shown the game after every press and every frame, and
// judges each change of state by the state it came from.

#include "game/game.h"
#include "tools/sim/tally.h"

namespace ft::sim {

class GameObserver {
 public:
  explicit GameObserver(const Game& game);

  // Call after every press and after every frame.
  void Observe(const Game& game);

  const GameResult& result() const { return result_; }
  GameResult& result() { return result_; }

 private:
  // What put the trail on offer: a line of three found on the reels, the
  // line Spin A Win lands, or the numbers climbing the trail.
  enum class Origin : std::uint8_t { Climb, Line, SpinAWin };

  void Count(Event e) { result_.events[Index(e)] += 1; }
  void Changed(GameState from, GameState to);

  GameResult result_;
  GameState last_;
  int lastBank_;
  int lastBonusType_;
  Origin offerOrigin_ = Origin::Climb;
  Source paying_ = Source::Other;
};

}  // namespace ft::sim
