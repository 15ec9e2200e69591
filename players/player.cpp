#include "players/player.h"

#include <array>

namespace ft::script {

namespace {

// The first trail that may be picked (one standing at step 6 or more).
std::optional<Operation> PickTrail(const SharedState& s) {
  if (s.trail1 >= 6) return Operation::NudgeReel1;
  if (s.trail2 >= 6) return Operation::NudgeReel2;
  if (s.trail3 >= 6) return Operation::NudgeReel3;
  return std::nullopt;
}

// Every button of the machine and the board, by the operation it calls.
// clang-format off
constexpr std::array<Operation, 35> kButtons = {
    Operation::SpinReels, Operation::NudgeReel1, Operation::NudgeReel2, Operation::NudgeReel3,
    Operation::CancelHold, Operation::CollectTrail, Operation::GambleHi, Operation::GambleLo, Operation::StepHiLo,
    SwapTrailOperation(1), SwapTrailOperation(2), SwapTrailOperation(3), SwapTrailOperation(4),
    SwapTrailOperation(5), SwapTrailOperation(6), SwapTrailOperation(7), SwapTrailOperation(8),
    SwapTrailOperation(9), SwapTrailOperation(10), SwapTrailOperation(11), SwapTrailOperation(12),
    SwapTrailOperation(13), SwapTrailOperation(14), SwapTrailOperation(15), SwapTrailOperation(16),
    SwapTrailOperation(17), SwapTrailOperation(18), SwapTrailOperation(19), SwapTrailOperation(20),
    Operation::BonusStop, Operation::BigShotStop, Operation::TakePickAWin, Operation::PickAWinSpinAgain,
    Operation::CashFlashStop, Operation::StoppaFruitStop,
};
// clang-format on

// The exchange button lit at the offered trail's step, 0 when there is none:
// SwapTrail1..10 join trails 1 and 2, SwapTrail11..20 trails 2 and 3.
int LitExchange(SharedState& s, const TrailControllerScript& board) {
  const int t = s.trailPosition;
  const int k = s.Trail(t) - 6;
  if (k < 0 || k > 9) return 0;
  if (t <= 2 && board.canExchange1[k]) return k + 1;
  if (t >= 2 && board.canExchange2[k]) return k + 11;
  return 0;
}

// On an offer, a bold player takes every exchange (each adds a step), gambles
// when the number makes a good call likely, and otherwise steps or takes the
// offer.
Operation BoldOfferChoice(SharedState& s, const TrailControllerScript& board) {
  if (const int swap = LitExchange(s, board)) return SwapTrailOperation(swap);
  if (board.hiLoNumber <= 4) return Operation::GambleHi;
  if (board.hiLoNumber >= 9) return Operation::GambleLo;
  if (s.steps >= 1) return Operation::StepHiLo;
  return Operation::CollectTrail;
}

}  // namespace

std::optional<Operation> DemoChoice(const SharedState& shared) {
  using S = GameState;
  const GameState s = shared.gameState;
  if (In(s, S::StartScreen, S::GameOver, S::Idle, S::IdleHold)) return Operation::SpinReels;
  if (In(s, S::Trail1, S::Trail2, S::Trail3)) return Operation::CollectTrail;
  if (In(s, S::SuperHold, S::ReelSkill, S::SkillShot, S::JackpotRepeat, S::ShockwaveRepeat, S::VortaneRepeat,
         S::WinSeriesRepeat)) {
    return Operation::SpinReels;
  }
  if (In(s, S::HiddenCash, S::SkillShotChoose, S::Nudges)) return Operation::NudgeReel1;
  switch (s) {
    case S::Bonus:
      return Operation::BonusStop;
    case S::BigShot:
      return Operation::BigShotStop;
    case S::PickAWinChoose:
      return Operation::TakePickAWin;
    case S::CashFlash:
      return Operation::CashFlashStop;
    case S::StoppaFruit:
      return Operation::StoppaFruitStop;
    case S::PickATrail:
      return PickTrail(shared);
    default:
      return std::nullopt;
  }
}

void DemoPlayer::BeforeFrame(Game& game) {
  const GameState now = game.shared.gameState;
  if (now != watched_) {
    watched_ = now;
    framesWatched_ = 0;
  }
  if (framesWatched_ >= thinkFrames_) {
    if (const std::optional<Operation> choice = DemoChoice(game.shared)) game.Invoke(*choice);
    framesWatched_ = 0;
  }
  ++framesWatched_;
}

void RestlessPlayer::BeforeFrame(Game& g) {
  if (choices_.Range(0, 8) != 0) return;
  if (choices_.Range(0, 2) == 0) {
    const bool onOffer = In(g.shared.gameState, GameState::Trail1, GameState::Trail2, GameState::Trail3);
    const std::optional<Operation> choice =
        onOffer ? BoldOfferChoice(g.shared, g.board) : DemoChoice(g.shared);
    if (choice) g.Invoke(*choice);
    return;
  }
  const auto pick = static_cast<std::size_t>(choices_.Range(0, static_cast<int>(kButtons.size()) + 2));
  if (pick < kButtons.size()) {
    g.Invoke(kButtons[pick]);
  } else if (pick == kButtons.size()) {
    g.Press(g.layout.StartButton);
  } else {
    g.Press(g.layout.CollectButton);
  }
}

float RestlessPlayer::FrameLength() {
  static constexpr float kLengths[3] = {1.0f / 60, 0.02f, 1.0f / 30};
  return kLengths[choices_.Range(0, 3)];
}

PlayOutcome PlayUntil(Game& game, Player& player, const PlayGoal& goal, const std::function<void()>& frame,
                      const std::function<bool(long long)>& afterFrame) {
  return PlayUntilWith(game, player, goal, frame,
                       [&](long long frames) { return !afterFrame || afterFrame(frames); });
}

PlayOutcome PlayDemo(Game& game, float frameSeconds, const std::function<void(long long)>& afterFrame) {
  DemoPlayer player;
  return PlayUntil(
      game, player, PlayGoal{}, [&] { game.Frame(frameSeconds); },
      [&](long long frame) {
        if (afterFrame) afterFrame(frame);
        return true;
      });
}

}  // namespace ft::script
