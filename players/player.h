#pragma once
// Players: someone at the machine who, before each frame, looks at the game
// and presses what they choose, so that whole games run without a person. The
// demo player is the casual one the demo and a script's `play` use; the
// restless player presses anything at random moments, to shake the machine.
// PlayUntil is the one loop that runs a player against a game.

#include <functional>
#include <optional>

#include "game/game.h"
#include "platform/platform.h"
#include "shell/operation.h"
#include "shell/shared_state.h"

namespace ft::script {

class Player {
 public:
  virtual ~Player() = default;
  // Looks at the machine before a frame and presses whatever it chooses.
  virtual void BeforeFrame(Game& game) = 0;
};

// The one press that moves the machine on from a state where a plain press
// does, the same for every player: Start at the start screen and in Idle, to
// answer a repeat offer and to stop Super Hold, Reel Skill and Skill Shot;
// Collect on a trail offer; reel 1 in Hidden Cash; the first win of Pick A
// Win; the stops of the bonus reel, Big Shot, Cash Flash and Stoppa Fruit.
// None where the press is a choice (what to hold or nudge, which trail) or
// where the machine runs on by itself.
std::optional<Operation> EndingPress(GameState state);

// In Pick A Trail, the first trail that may be picked (one standing at a step
// that is offered), by its hold button.
std::optional<Operation> FirstPickableTrail(const SharedState& shared);

// The operation the demo player presses in the machine's current state, or
// none to let the machine run: the ending press, and besides it Start at game
// over and in the hold offer (it holds nothing), reel 1 for nudges and in the
// Skill Shot, and the first trail in Pick A Trail.
std::optional<Operation> DemoChoice(const SharedState& shared);

// The demo player watches each state for thinkFrames frames and then presses
// its choice, and retries at that pace when a press changed nothing.
class DemoPlayer final : public Player {
 public:
  // Half a second of the headless game's frames: features play out visibly
  // and a press that changed nothing is retried slowly.
  static constexpr int kThinkFrames = 25;

  explicit DemoPlayer(int thinkFrames = kThinkFrames) : thinkFrames_(thinkFrames) {}
  void BeforeFrame(Game& game) override;

 private:
  int thinkFrames_;
  int framesWatched_ = 0;
  GameState watched_ = GameState::StartScreen;
};

// The restless player: in one frame in eight it presses, half the time what a
// sensible player would (so that games move on; on an offer it takes every
// exchange and gambles boldly, so that offers climb now and then to the top of
// the trails), otherwise any button at all, by its operation or through the
// layout's Start and Collect buttons. Its choices come from a random source
// of its own, so the game's draws stay the game's.
class RestlessPlayer final : public Player {
 public:
  explicit RestlessPlayer(RandomSource& choices) : choices_(choices) {}
  void BeforeFrame(Game& game) override;
  // A frame length for a game, chosen from the lengths real displays give.
  float FrameLength();

 private:
  RandomSource& choices_;
};

// How long PlayUntil plays: until the machine shows `until`, at most
// maxFrames frames (without `until`, exactly maxFrames frames, game after
// game). Game over and the start screen count only once a game has been
// played, so from either of them a whole game is played.
struct PlayGoal {
  std::optional<GameState> until = GameState::GameOver;
  long long maxFrames = 2'000'000;
};

struct PlayOutcome {
  bool reached = false;  // false when the frame bound, or afterFrame, ended the play
  long long frames = 0;
};

// Runs the player against the game: before each frame the player presses,
// then frame() runs one frame (the game's, and whatever else the host does in
// a frame). afterFrame, when set, sees the number of every frame run and may
// end the play by returning false.
PlayOutcome PlayUntil(Game& game, Player& player, const PlayGoal& goal, const std::function<void()>& frame,
                      const std::function<bool(long long frame)>& afterFrame = {});

// The loop of PlayUntil, for a host that plays millions of frames with its
// own frame and afterFrame (the simulator): the calls inline instead of going
// through std::function.
template <typename Frame, typename AfterFrame>
PlayOutcome PlayUntilWith(Game& game, Player& player, const PlayGoal& goal, Frame&& frame,
                          AfterFrame&& afterFrame) {
  const bool needsAGame = goal.until && In(*goal.until, GameState::StartScreen, GameState::GameOver);
  PlayOutcome outcome;
  bool played = false;
  for (;;) {
    const GameState now = game.shared.gameState;
    if (!In(now, GameState::StartScreen, GameState::GameOver)) played = true;
    if (goal.until && now == *goal.until && (played || !needsAGame)) {
      outcome.reached = true;
      return outcome;
    }
    if (outcome.frames == goal.maxFrames) {
      outcome.reached = !goal.until;
      return outcome;
    }
    player.BeforeFrame(game);
    frame();
    ++outcome.frames;
    if (!afterFrame(outcome.frames)) return outcome;
  }
}

// The demo player through one whole game from the machine's current state,
// in headless frames of frameSeconds.
PlayOutcome PlayDemo(Game& game, float frameSeconds,
                     const std::function<void(long long frame)>& afterFrame = {});

}  // namespace ft::script
