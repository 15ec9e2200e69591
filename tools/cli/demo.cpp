/*
 * Plays a game without a person: one function turns the machine's state into an operation name, a
 * player object decides when to press it, and a loop runs the frames. The player acts before each
 * frame, so that frame already runs with the press made. The loop ends at a game over that follows
 * play, or at the frame limit.
 */
#include "tools/cli/demo.h"

namespace ft::cli {

namespace {

// The first trail that may be picked (one standing at step 6 or more).
std::string_view PickTrail(const SharedState& s) {
  if (s.trail1 >= 6) return "NudgeReel1";
  if (s.trail2 >= 6) return "NudgeReel2";
  if (s.trail3 >= 6) return "NudgeReel3";
  return {};
}

}  // namespace

std::string_view DemoChoice(const SharedState& shared) {
  using S = GameState;
  const GameState s = shared.gameState;
  if (In(s, S::StartScreen, S::GameOver, S::Idle, S::IdleHold)) return "SpinReels";
  if (In(s, S::Trail1, S::Trail2, S::Trail3)) return "CollectTrail";
  if (In(s, S::SuperHold, S::ReelSkill, S::SkillShot, S::JackpotRepeat, S::ShockwaveRepeat, S::VortaneRepeat,
         S::WinSeriesRepeat)) {
    return "SpinReels";
  }
  if (In(s, S::HiddenCash, S::SkillShotChoose, S::Nudges)) return "NudgeReel1";
  switch (s) {
    case S::Bonus:
      return "BonusStop";
    case S::BigShot:
      return "BigShotStop";
    case S::PickAWinChoose:
      return "TakePickAWin";
    case S::CashFlash:
      return "CashFlashStop";
    case S::StoppaFruit:
      return "StoppaFruitStop";
    case S::PickATrail:
      return PickTrail(shared);
    default:
      return {};
  }
}

void DemoPlayer::BeforeFrame(Game& game) {
  const GameState now = game.shared.gameState;
  if (now != watched_) {
    watched_ = now;
    framesWatched_ = 0;
  }
  // With thinkFrames_ at 25, a state first seen on one call is acted on at the 26th, after 25
  // frames in it. An empty choice restarts the count too.
  if (framesWatched_ >= thinkFrames_) {
    const std::string_view choice = DemoChoice(game.shared);
    if (!choice.empty()) game.Invoke(choice);
    framesWatched_ = 0;
  }
  ++framesWatched_;
}

DemoOutcome PlayDemo(Game& game, const DemoLimits& limits, const std::function<void(long long)>& afterFrame) {
  DemoOutcome outcome;
  DemoPlayer player(limits.thinkFrames);
  // A game over left by an earlier game must not end the loop at once, so it counts only after
  // some other state has been seen.
  bool playing = !In(game.shared.gameState, GameState::StartScreen, GameState::GameOver);
  while (outcome.frames < limits.maxFrames) {
    const GameState now = game.shared.gameState;
    if (!In(now, GameState::StartScreen, GameState::GameOver)) playing = true;
    if (playing && now == GameState::GameOver) {
      outcome.gameOver = true;
      break;
    }
    player.BeforeFrame(game);
    game.Frame();
    ++outcome.frames;
    if (afterFrame) afterFrame(outcome.frames);
  }
  return outcome;
}

}  // namespace ft::cli
