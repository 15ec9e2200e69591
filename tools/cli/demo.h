#pragma once
// The demo player: a simple policy that plays a whole game by pressing what a
// casual player would, so the machine can be watched (and fuzzed) without a
// front end.

#include <functional>
#include <string_view>

#include "shell/game.h"
#include "shell/shared_state.h"

namespace ft::cli {

// The operation the player presses in the machine's current state, or an
// empty name to let the machine run: Start whenever idle, take every offer,
// stop every feature, pick the first reel or trail when asked.
std::string_view DemoChoice(const SharedState& shared);

// The player at the machine: it watches each state for thinkFrames frames and
// then presses its choice, and retries at that pace when a press changed
// nothing. Call BeforeFrame before every frame the game runs.
class DemoPlayer {
 public:
  explicit DemoPlayer(int thinkFrames = 25) : thinkFrames_(thinkFrames) {}
  void BeforeFrame(Game& game);

 private:
  int thinkFrames_;
  int framesWatched_ = 0;
  GameState watched_ = GameState::StartScreen;
};

struct DemoLimits {
  // Frames the player watches each state before pressing, so that features
  // play out visibly and a press that changed nothing is retried slowly.
  int thinkFrames = 25;
  long long maxFrames = 2'000'000;
};

struct DemoOutcome {
  bool gameOver = false;  // false when the frame bound ended the game
  long long frames = 0;
};

// Plays one game on from the machine's current state (a new game is started
// from the start screen or game over) until it ends in "GameOver" or the frame
// bound is reached. afterFrame, when set, sees the number of every frame run.
DemoOutcome PlayDemo(Game& game, const DemoLimits& limits,
                     const std::function<void(long long frame)>& afterFrame = {});

}  // namespace ft::cli
