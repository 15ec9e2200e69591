/*
 * Turns the game's state into button presses and runs games on them. A table gives the press
 * wherever a single one moves play on, and the demo choice adds states where something must be
 * chosen. The demo player presses that choice after a wait, while the restless player mixes it
 * with bolder trail offers and random buttons. Presses go into the game before a frame, and the
 * frame itself is run by a callback from the play loop.
 */
#include "players/player.h"

#include <array>

#include "board/trail_prizes.h"

namespace ft::script {

namespace {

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
  // Exchange flags start at step 6, so a trail on step 8 gives k = 2: button 3 between trails 1
  // and 2, or 13 between trails 2 and 3. The range check must come before the flags are indexed,
  // since a lower step makes k negative.
  const int k = s.Trail(t) - 6;
  if (k < 0 || k > 9) return 0;
  // Trail 2 belongs to both pairs, so it reaches both tests, and the pair with trail 1 wins when
  // both are lit.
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
  // Only numbers 5 to 8 get this far.
  if (s.steps >= 1) return Operation::StepHiLo;
  return Operation::CollectTrail;
}

}  // namespace

std::optional<Operation> EndingPress(GameState state) {
  using S = GameState;
  struct Ending {
    GameState state;
    Operation press;
  };
  static constexpr Ending kEndings[] = {
      {S::StartScreen, Operation::SpinReels},   {S::Idle, Operation::SpinReels},
      {S::JackpotRepeat, Operation::SpinReels}, {S::ShockwaveRepeat, Operation::SpinReels},
      {S::VortaneRepeat, Operation::SpinReels}, {S::WinSeriesRepeat, Operation::SpinReels},
      {S::SuperHold, Operation::SpinReels},     {S::ReelSkill, Operation::SpinReels},
      {S::SkillShot, Operation::SpinReels},     {S::Trail1, Operation::CollectTrail},
      {S::Trail2, Operation::CollectTrail},     {S::Trail3, Operation::CollectTrail},
      {S::HiddenCash, Operation::NudgeReel1},   {S::PickAWinChoose, Operation::TakePickAWin},
      {S::Bonus, Operation::BonusStop},         {S::BigShot, Operation::BigShotStop},
      {S::CashFlash, Operation::CashFlashStop}, {S::StoppaFruit, Operation::StoppaFruitStop},
  };
  // The players ask in every frame in which they may press, so the answer
  // is looked up by state rather than searched for.
  static constexpr auto kByState = [] {
    // States without a row keep an empty optional, which callers read as "press nothing".
    std::array<std::optional<Operation>, kGameStateCount> byState{};
    for (const Ending& e : kEndings) byState[static_cast<std::size_t>(e.state)] = e.press;
    return byState;
  }();
  const auto index = static_cast<std::size_t>(state);
  // A state value beyond the table also gives none instead of reading past its end.
  return index < kByState.size() ? kByState[index] : std::nullopt;
}

std::optional<Operation> FirstPickableTrail(const SharedState& shared) {
  const int steps[] = {shared.trail1, shared.trail2, shared.trail3};
  for (int trail = 1; trail <= 3; ++trail) {
    if (steps[trail - 1] >= kFirstOfferStep) return NudgeReelOperation(trail);
  }
  return std::nullopt;
}

std::optional<Operation> DemoChoice(const SharedState& shared) {
  using S = GameState;
  const GameState s = shared.gameState;
  // The states handled here and in the next two lines have no row in the ending table, which would
  // answer none for them.
  if (In(s, S::GameOver, S::IdleHold)) return Operation::SpinReels;
  if (In(s, S::SkillShotChoose, S::Nudges)) return Operation::NudgeReel1;
  if (s == S::PickATrail) return FirstPickableTrail(shared);
  return EndingPress(s);
}

void DemoPlayer::BeforeFrame(Game& game) {
  const GameState now = game.shared.gameState;
  if (now != watched_) {
    watched_ = now;
    framesWatched_ = 0;
  }
  // With 25 think frames, the first press comes in the 26th call that sees the state, and a retry
  // 25 calls later. The count restarts even when there is nothing to press.
  if (framesWatched_ >= thinkFrames_) {
    if (const std::optional<Operation> choice = DemoChoice(game.shared)) game.Invoke(*choice);
    framesWatched_ = 0;
  }
  ++framesWatched_;
}

void RestlessPlayer::BeforeFrame(Game& g) {
  // Range leaves out its upper bound, so this draws 0 to 7. The order of draws matters: one more
  // or fewer shifts every later choice from the same source.
  if (choices_.Range(0, 8) != 0) return;
  if (choices_.Range(0, 2) == 0) {
    const bool onOffer = In(g.shared.gameState, GameState::Trail1, GameState::Trail2, GameState::Trail3);
    const std::optional<Operation> choice =
        onOffer ? BoldOfferChoice(g.shared, g.board) : DemoChoice(g.shared);
    if (choice) g.Invoke(*choice);
    return;
  }
  // Draws 0 to 36: the 35 operations, then 35 for Start and 36 for Collect.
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
  // Draws from the same source as the presses, so each call also changes which presses follow.
  return kLengths[choices_.Range(0, 3)];
}

PlayOutcome PlayUntil(Game& game, Player& player, const PlayGoal& goal, const std::function<void()>& frame,
                      const std::function<bool(long long)>& afterFrame) {
  // An empty afterFrame would throw if called, so it counts as "carry on"; frame has no such check
  // and must be set.
  return PlayUntilWith(game, player, goal, frame,
                       [&](long long frames) { return !afterFrame || afterFrame(frames); });
}

PlayOutcome PlayDemo(Game& game, float frameSeconds, const std::function<void(long long)>& afterFrame) {
  DemoPlayer player;
  return PlayUntil(
      game, player, PlayGoal{}, [&] { game.Frame(frameSeconds); },
      [&](long long frame) {
        if (afterFrame) afterFrame(frame);
        // The caller's callback only observes, so the demo ends at game over or at the goal's
        // default frame bound.
        return true;
      });
}

}  // namespace ft::script
