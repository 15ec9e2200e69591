#include "game/game.h"

#include <array>

namespace ft {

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
  time.seconds = dt;
  game.FrameStep();
  reel.FrameStep();
  board.FrameStep();
  platform_.waiter.Advance(dt);
  tally.Observe(shared, reel.addToBank);
}

namespace {

// Each operation with its name and the component's call.
struct Entry {
  Operation op;
  std::string_view name;
  void (*call)(Game&);
};

// clang-format off
constexpr std::array<Entry, kOperationCount> kOperations = {{
    Entry{Operation::SpinReels, "SpinReels", [](Game& g) { g.reel.SpinReels(); }},
    Entry{Operation::MoveReel1, "MoveReel1", [](Game& g) { g.reel.MoveReel1(); }},
    Entry{Operation::MoveReel2, "MoveReel2", [](Game& g) { g.reel.MoveReel2(); }},
    Entry{Operation::MoveReel3, "MoveReel3", [](Game& g) { g.reel.MoveReel3(); }},
    Entry{Operation::MoveReel1Up, "MoveReel1Up", [](Game& g) { g.reel.MoveReel1Up(); }},
    Entry{Operation::MoveReel2Up, "MoveReel2Up", [](Game& g) { g.reel.MoveReel2Up(); }},
    Entry{Operation::MoveReel3Up, "MoveReel3Up", [](Game& g) { g.reel.MoveReel3Up(); }},
    Entry{Operation::GoToIdle, "GoToIdle", [](Game& g) { g.reel.GoToIdle(); }},
    Entry{Operation::CheckWin, "CheckWin", [](Game& g) { g.reel.CheckWin(); }},
    Entry{Operation::CheckTrails, "CheckTrails", [](Game& g) { g.reel.CheckTrails(); }},
    Entry{Operation::NudgeReel1, "NudgeReel1", [](Game& g) { g.reel.NudgeReel1(); }},
    Entry{Operation::NudgeReel2, "NudgeReel2", [](Game& g) { g.reel.NudgeReel2(); }},
    Entry{Operation::NudgeReel3, "NudgeReel3", [](Game& g) { g.reel.NudgeReel3(); }},
    Entry{Operation::CancelHold, "CancelHold", [](Game& g) { g.reel.CancelHold(); }},
    Entry{Operation::SetBestNudgeWinText, "SetBestNudgeWinText", [](Game& g) { g.reel.SetBestNudgeWinText(); }},
    Entry{Operation::CheckBonus, "CheckBonus", [](Game& g) { g.reel.CheckBonus(); }},
    Entry{Operation::BonusStop, "BonusStop", [](Game& g) { g.reel.BonusStop(); }},
    Entry{Operation::BigShotStop, "BigShotStop", [](Game& g) { g.reel.BigShotStop(); }},
    Entry{Operation::TakePickAWin, "TakePickAWin", [](Game& g) { g.reel.TakePickAWin(); }},
    Entry{Operation::PickAWinSpinAgain, "PickAWinSpinAgain", [](Game& g) { g.reel.PickAWinSpinAgain(); }},
    Entry{Operation::CashFlashStop, "CashFlashStop", [](Game& g) { g.reel.CashFlashStop(); }},
    Entry{Operation::StoppaFruitStop, "StoppaFruitStop", [](Game& g) { g.reel.StoppaFruitStop(); }},
    Entry{Operation::HideRateMyApp, "HideRateMyApp", [](Game& g) { g.reel.HideRateMyApp(); }},
    Entry{Operation::CollectTrail, "CollectTrail", [](Game& g) { g.board.CollectTrail(); }},
    Entry{Operation::GambleHi, "GambleHi", [](Game& g) { g.board.GambleHi(); }},
    Entry{Operation::GambleLo, "GambleLo", [](Game& g) { g.board.GambleLo(); }},
    Entry{Operation::StepHiLo, "StepHiLo", [](Game& g) { g.board.StepHiLo(); }},
    Entry{Operation::CheckHiLoWin, "CheckHiLoWin", [](Game& g) { g.board.CheckHiLoWin(); }},
    Entry{Operation::SpinningHiLo, "SpinningHiLo", [](Game& g) { g.board.SpinningHiLo(); }},
    Entry{Operation::ClearTrail1, "ClearTrail1", [](Game& g) { g.board.ClearTrail1(); }},
    Entry{Operation::ClearTrail2, "ClearTrail2", [](Game& g) { g.board.ClearTrail2(); }},
    Entry{Operation::ClearTrail3, "ClearTrail3", [](Game& g) { g.board.ClearTrail3(); }},
    Entry{Operation::ClearAllTrails, "ClearAllTrails", [](Game& g) { g.board.ClearAllTrails(); }},
    Entry{Operation::TrailToIdle, "TrailToIdle", [](Game& g) { g.board.TrailToIdle(); }},
    Entry{Operation::FlashFeature, "FlashFeature", [](Game& g) { g.board.FlashFeature(); }},
    Entry{Operation::CheckTrailLights, "CheckTrailLights", [](Game& g) { g.board.CheckTrailLights(); }},
    Entry{Operation::CheckIfCanExchange, "CheckIfCanExchange", [](Game& g) { g.board.CheckIfCanExchange(); }},
    Entry{Operation::StartFeatureTrail, "StartFeatureTrail", [](Game& g) { g.board.StartFeatureTrail(); }},
    Entry{Operation::FlashExchangeButtons, "FlashExchangeButtons", [](Game& g) { g.board.FlashExchangeButtons(); }},
    Entry{Operation::MakeExchangeButtonsVisible, "MakeExchangeButtonsVisible", [](Game& g) { g.board.MakeExchangeButtonsVisible(); }},
    Entry{Operation::SwapTrail1, "SwapTrail1", [](Game& g) { g.board.SwapTrail(1); }},
    Entry{Operation::SwapTrail2, "SwapTrail2", [](Game& g) { g.board.SwapTrail(2); }},
    Entry{Operation::SwapTrail3, "SwapTrail3", [](Game& g) { g.board.SwapTrail(3); }},
    Entry{Operation::SwapTrail4, "SwapTrail4", [](Game& g) { g.board.SwapTrail(4); }},
    Entry{Operation::SwapTrail5, "SwapTrail5", [](Game& g) { g.board.SwapTrail(5); }},
    Entry{Operation::SwapTrail6, "SwapTrail6", [](Game& g) { g.board.SwapTrail(6); }},
    Entry{Operation::SwapTrail7, "SwapTrail7", [](Game& g) { g.board.SwapTrail(7); }},
    Entry{Operation::SwapTrail8, "SwapTrail8", [](Game& g) { g.board.SwapTrail(8); }},
    Entry{Operation::SwapTrail9, "SwapTrail9", [](Game& g) { g.board.SwapTrail(9); }},
    Entry{Operation::SwapTrail10, "SwapTrail10", [](Game& g) { g.board.SwapTrail(10); }},
    Entry{Operation::SwapTrail11, "SwapTrail11", [](Game& g) { g.board.SwapTrail(11); }},
    Entry{Operation::SwapTrail12, "SwapTrail12", [](Game& g) { g.board.SwapTrail(12); }},
    Entry{Operation::SwapTrail13, "SwapTrail13", [](Game& g) { g.board.SwapTrail(13); }},
    Entry{Operation::SwapTrail14, "SwapTrail14", [](Game& g) { g.board.SwapTrail(14); }},
    Entry{Operation::SwapTrail15, "SwapTrail15", [](Game& g) { g.board.SwapTrail(15); }},
    Entry{Operation::SwapTrail16, "SwapTrail16", [](Game& g) { g.board.SwapTrail(16); }},
    Entry{Operation::SwapTrail17, "SwapTrail17", [](Game& g) { g.board.SwapTrail(17); }},
    Entry{Operation::SwapTrail18, "SwapTrail18", [](Game& g) { g.board.SwapTrail(18); }},
    Entry{Operation::SwapTrail19, "SwapTrail19", [](Game& g) { g.board.SwapTrail(19); }},
    Entry{Operation::SwapTrail20, "SwapTrail20", [](Game& g) { g.board.SwapTrail(20); }},
    Entry{Operation::ShowCredits, "ShowCredits", [](Game& g) { g.game.ShowCredits(); }},
    Entry{Operation::HideCredits, "HideCredits", [](Game& g) { g.game.HideCredits(); }},
    Entry{Operation::RateMyApp, "RateMyApp", [](Game& g) { g.game.RateMyApp(); }},
    Entry{Operation::VortaneApp, "VortaneApp", [](Game& g) { g.game.VortaneApp(); }},
    Entry{Operation::PrivacyPolicy, "PrivacyPolicy", [](Game& g) { g.game.PrivacyPolicy(); }},
    Entry{Operation::QuenwickLink, "QuenwickLink", [](Game& g) { g.game.QuenwickLink(); }},
    Entry{Operation::ShowAdvert, "ShowAdvert", [](Game& g) { g.game.ShowAdvert(); }},
    Entry{Operation::GAsendGameStarted, "GAsendGameStarted", [](Game& g) { g.game.GAsendGameStarted(); }},
    Entry{Operation::GAsendGameCompleteData, "GAsendGameCompleteData", [](Game& g) { g.game.GAsendGameCompleteData(); }},
    Entry{Operation::GAsendJackpot, "GAsendJackpot", [](Game& g) { g.game.GAsendJackpot(); }},
    Entry{Operation::GAsendVortane, "GAsendVortane", [](Game& g) { g.game.GAsendVortane(); }},
    Entry{Operation::GAsendHighScore, "GAsendHighScore", [](Game& g) { g.game.GAsendHighScore(); }},
    Entry{Operation::ShowAd, "ShowAd", [](Game& g) { g.ads.ShowAd(); }},
    Entry{Operation::BlipSound, "BlipSound", [](Game& g) { g.sounds.BlipSound(); }},
    Entry{Operation::BonusSound, "BonusSound", [](Game& g) { g.sounds.BonusSound(); }},
    Entry{Operation::CancelSound, "CancelSound", [](Game& g) { g.sounds.CancelSound(); }},
    Entry{Operation::GameOverSound, "GameOverSound", [](Game& g) { g.sounds.GameOverSound(); }},
    Entry{Operation::HoldSound, "HoldSound", [](Game& g) { g.sounds.HoldSound(); }},
    Entry{Operation::JackpotSound, "JackpotSound", [](Game& g) { g.sounds.JackpotSound(); }},
    Entry{Operation::NudgesSound, "NudgesSound", [](Game& g) { g.sounds.NudgesSound(); }},
    Entry{Operation::ReelSound, "ReelSound", [](Game& g) { g.sounds.ReelSound(); }},
    Entry{Operation::TrailHeldSound, "TrailHeldSound", [](Game& g) { g.sounds.TrailHeldSound(); }},
    Entry{Operation::WinCashSound, "WinCashSound", [](Game& g) { g.sounds.WinCashSound(); }},
    Entry{Operation::PickSound, "PickSound", [](Game& g) { g.sounds.PickSound(); }},
    Entry{Operation::VortaneSound, "VortaneSound", [](Game& g) { g.sounds.VortaneSound(); }},
    Entry{Operation::ExchangeSound, "ExchangeSound", [](Game& g) { g.sounds.ExchangeSound(); }},
    Entry{Operation::LoseSound, "LoseSound", [](Game& g) { g.sounds.LoseSound(); }},
    Entry{Operation::YesSound, "YesSound", [](Game& g) { g.sounds.YesSound(); }},
    Entry{Operation::AddToBankSound, "AddToBankSound", [](Game& g) { g.sounds.AddToBankSound(); }},
    Entry{Operation::StepSound, "StepSound", [](Game& g) { g.sounds.StepSound(); }},
}};
// clang-format on

constexpr bool InOperationOrder() {
  for (std::size_t i = 0; i < kOperations.size(); ++i) {
    if (static_cast<std::size_t>(kOperations[i].op) != i) return false;
  }
  return true;
}
static_assert(InOperationOrder(), "the table must follow the operations' order");
static_assert(static_cast<int>(Operation::StepSound) - static_cast<int>(Operation::BlipSound) ==
                  kClipCount - 1,
              "the sound bank's operations follow the clips' order");

}  // namespace

std::string_view OperationName(Operation op) { return kOperations[static_cast<std::size_t>(op)].name; }

std::optional<Operation> ParseOperation(std::string_view name) {
  for (const Entry& e : kOperations) {
    if (e.name == name) return e.op;
  }
  return std::nullopt;
}

void Game::Invoke(Operation op) {
  kOperations[static_cast<std::size_t>(op)].call(*this);
  tally.Observe(shared, reel.addToBank);
}

bool Game::Invoke(std::string_view name) {
  const std::optional<Operation> op = ParseOperation(name);
  if (op) Invoke(*op);
  return op.has_value();
}

const std::vector<std::string_view>& Game::OperationNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Entry& e : kOperations) names.push_back(e.name);
    return names;
  }();
  return kNames;
}

namespace {

struct NamedRoutine {
  std::string_view name;
  Routine& (*of)(Game&);
};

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
    if (shared.gameState != before) break;
  }
}

}  // namespace ft
