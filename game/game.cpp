/*
 * Wires the controllers, sounds and adverts of one game together and drives them by frames and by
 * operations. A button press is resolved through the layout's bindings into operations, and each
 * goes through Invoke, which surrounds the call with the recorder and updates the tally. WouldAct
 * and WouldPress answer from the same bindings and the controllers' guards without invoking
 * anything. Start must run after construction and before the first frame.
 */
#include "game/game.h"

#include <array>

namespace ft {

// The shared values, layout and frame time are declared before the controllers, so they exist when
// handed over. The controllers refer to each other, which is why Connect waits until all are
// built.
Game::Game(Platform platform, LinkSettings links)
    : sounds(platform.audio, platform.log),
      game(shared, layout, platform, time, std::move(links)),
      reel(shared, layout, platform, time, sounds),
      board(shared, layout, platform, time, sounds),
      ads(platform),
      platform_(platform) {
  game.Connect(reel, ads);
  reel.Connect(board, game);
  board.Connect(reel, game);
}

void Game::Start() {
  const LayoutValues& v = layout.values;
  // Only values the layout gives replace a controller's own defaults, and they are put in before
  // the start-up calls below so that those already find them.
  if (v.reelFlashTimerMax) reel.flashTimerMax = *v.reelFlashTimerMax;
  if (v.boardFlashTimerMax) board.flashTimerMax = *v.boardFlashTimerMax;
  if (v.featurePickerAmount) board.featurePickerAmount = *v.featurePickerAmount;
  if (v.numberOfExchanges) board.numberOfExchanges = *v.numberOfExchanges;
  if (v.bigShotCounter) board.bigShotCounter = *v.bigShotCounter;

  sounds.OnCreate();
  game.OnScreenStart();
  reel.OnScreenStart();
  board.OnScreenStart();
  ads.OnScreenStart();
}

void Game::Frame(float dt) {
  // Set before the steps, which read it.
  time.seconds = dt;
  game.FrameStep();
  reel.FrameStep();
  board.FrameStep();
  platform_.waiter.Advance(dt);
  // The tally comes before the recorder, whose result at game over includes the tally's figures
  // for this very frame.
  tally.Observe(shared, reel.addToBank);
  recorder.AfterFrame(*this);
}

namespace {

// What pressing each operation calls, in the operations' order.
constexpr std::array<void (*)(Game&), kOperationCount> kCalls = {
#define FT_OPERATION_CALL(name, component, call) [](Game& g) { g.component.call; },
    FT_OPERATIONS(FT_OPERATION_CALL)
#undef FT_OPERATION_CALL
};

}  // namespace

void Game::Invoke(Operation op) {
  // Must precede the call: a Start may begin a game, and the record needs the state from before
  // it.
  recorder.BeforePress(*this, op);
  // The operation's value is the index, so kCalls has to keep the enum's order.
  kCalls[static_cast<std::size_t>(op)](*this);
  tally.Observe(shared, reel.addToBank);
  recorder.AfterPress(*this, op);
}

void Game::RedrawUnshownValues() {
  if (shared.gameState == GameState::HiddenCash) board.DrawHiddenCash();
}

bool Game::Invoke(std::string_view name) {
  const std::optional<Operation> op = ParseOperation(name);
  if (op) Invoke(*op);
  return op.has_value();
}

const std::vector<std::string_view>& Game::OperationNames() {
  static const std::vector<std::string_view> kNames(std::begin(kOperationNames), std::end(kOperationNames));
  return kNames;
}

namespace {

struct NamedRoutine {
  std::string_view name;
  Routine& (*of)(Game&);
};

// Lookups both by name and by address go through this table; a routine without an entry gets null
// or an empty name.
constexpr std::array kRoutines = {
    NamedRoutine{"AdsScript", [](Game& g) -> Routine& { return g.ads; }},
};

}  // namespace

Routine* Game::FindRoutine(std::string_view name) {
  for (const NamedRoutine& r : kRoutines) {
    if (r.name == name) return &r.of(*this);
  }
  return nullptr;
}

std::string_view Game::RoutineName(const Routine* routine) {
  for (const NamedRoutine& r : kRoutines) {
    if (&r.of(*this) == routine) return r.name;
  }
  return {};
}

bool Game::WouldAct(Operation op) const {
  using O = Operation;
  switch (op) {
    case O::SpinReels:
      return reel.SpinReelsWouldAct();
    case O::NudgeReel1:
    case O::NudgeReel2:
    case O::NudgeReel3:
      // Relies on the three nudges being consecutive in the enum: NudgeReel3 gives 2 + 1 = reel 3.
      return reel.NudgeReelWouldAct(static_cast<int>(op) - static_cast<int>(O::NudgeReel1) + 1);
    case O::CancelHold:
      return reel.CancelHoldWouldAct();
    case O::BonusStop:
      return reel.BonusStopWouldAct();
    case O::BigShotStop:
      return reel.BigShotStopWouldAct();
    case O::TakePickAWin:
    case O::PickAWinSpinAgain:
      return reel.PickAWinChoiceWouldAct();
    case O::CashFlashStop:
      return reel.CashFlashStopWouldAct();
    case O::StoppaFruitStop:
      return reel.StoppaFruitStopWouldAct();
    case O::CollectTrail:
      return board.CollectTrailWouldAct();
    case O::GambleHi:
    case O::GambleLo:
      return board.GambleWouldAct();
    case O::StepHiLo:
      return board.StepHiLoWouldAct();
    case O::ShowCredits:
      return game.ShowCreditsWouldAct();
    default:
      break;
  }
  if (op >= O::SwapTrail1 && op <= O::SwapTrail20) {
    // The twenty swaps must be consecutive too; SwapTrail20 gives 19 + 1 = 20.
    return board.SwapTrailWouldAct(static_cast<int>(op) - static_cast<int>(O::SwapTrail1) + 1);
  }
  return true;
}

const Binding* Game::PressableBinding(const Button& button) const {
  const Binding* binding = layout.BindingOf(button);
  if (binding == nullptr || !button.image.visible || !layout.PanelShowing(binding->panel)) return nullptr;
  return binding;
}

bool Game::WouldPress(const Button& button) const {
  const Binding* binding = PressableBinding(button);
  if (binding == nullptr) return false;
  // Every operation is tested against the present state, as none is run in between.
  for (Operation op : binding->operations) {
    if (WouldAct(op)) return true;
  }
  return false;
}

void Game::Press(const Button& button) {
  const Binding* binding = PressableBinding(button);
  if (binding == nullptr) return;
  GameState before = shared.gameState;
  for (Operation op : binding->operations) {
    Invoke(op);
    // Once an operation changes the game state, the button's remaining ones are skipped, so they
    // do not act in a state the press was not made in.
    if (shared.gameState != before) break;
  }
}

}  // namespace ft
