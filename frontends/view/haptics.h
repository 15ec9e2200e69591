#pragma once
// When a phone gives a pulse, decided once for every front end that can make
// one: a short pulse when the reels stop on a win, a longer one when a
// feature starts, and the longest for the jackpot; none while the player has
// turned vibration off. The front end only makes the device move.

#include "frontends/view/sound_settings.h"
#include "game/game.h"

namespace ft::view {

class Haptics {
 public:
  static constexpr int kWinMs = 30;
  static constexpr int kFeatureMs = 120;
  static constexpr int kJackpotMs = 400;

  // After each step of the game: how long a pulse to give now, in
  // milliseconds, or 0 for none. The first call only looks (a game resumed in
  // a feature has not just started it).
  int After(const Game& game, const SoundSettings& settings);

 private:
  bool watching_ = false;
  GameState last_ = GameState::StartScreen;
};

}  // namespace ft::view
