#pragma once
// What a screen reader says, decided once for every front end: the view
// watches the game after each drawn frame and gives at most one line a
// second to the page's live region. It says a feature's or an offer's start
// by name at once, the line the reels stopped on and what it gave, a message
// once it has stood still for half a second (never the count-up's own
// "YOU WIN £N"), and the plays and bank once they settle, so a count-up is
// told by its total. A line still waiting gives way to a newer one of the
// same weight or more, so nothing queues; a repeat offer is told as the
// choice it offers, not by its flickering YES and NO.

#include <string_view>

#include "frontends/view/screen_view.h"
#include "platform/controls.h"

namespace ft::view {

class Announcer {
 public:
  static constexpr float kGapSeconds = 1;
  static constexpr float kStillSeconds = 0.5f;

  // After each drawn frame (view.Frame has run), with the seconds since the
  // last call.
  void Step(const Game& game, const ScreenView& view, float seconds);
  // The line to say now, given once; empty when there is none.
  std::string_view Take();

 private:
  // How much a waiting line weighs against a newer one.
  enum Weight : int { kNone = -1, kCounters, kMessage, kResult, kStart };
  bool Offer(Weight weight, std::string_view line);
  void WatchStart(const Game& game, const ScreenView& view);
  void WatchResult(const Game& game);
  void WatchMessage(const Game& game, const ScreenView& view, float seconds);
  void WatchCounters(const Game& game, float seconds);

  float clock_ = 0;
  float lastSaid_ = -kGapSeconds;
  Text pending_;
  Weight pendingWeight_ = kNone;
  Text said_;
  bool untaken_ = false;

  Text subject_;
  GameState lastState_ = GameState::StartScreen;
  Text message_, messageSaid_;
  float messageStill_ = 0;
  Text counters_, countersSaid_;
  float countersStill_ = 0;
};

}  // namespace ft::view
