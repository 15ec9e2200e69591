#pragma once
// What each of the game's states is to the view, in one table: whether a
// person's timing decides something in it (so fast play keeps its pace),
// and whether its lamps only decorate (so reduced motion may slow them).

#include "game/game.h"

namespace ft::view {

struct StateTraits {
  GameState state;
  // A stop, a pick or an answer whose moment counts: never hurried.
  bool paced;
  // Nothing the player can do changes with its lamps.
  bool decorative;
};

const StateTraits& TraitsOf(GameState state);

// Fast play's speed: the game's steps run this many times as fast as the
// 60 a second they are written for, except in the paced states.
inline constexpr double kFastPlaySpeed = 2;

// How fast the next step of the game runs: the fast-play speed when fast
// play is on and the game is not in a paced state, else 1.
double StepSpeed(const Game& game, bool fastPlay);

}  // namespace ft::view
