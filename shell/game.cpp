/*
 * Builds one game from its parts, runs it frame by frame and lets callers work it by operation
 * name. The controllers hold references to the same shared values, layout and frame time, so what
 * one step writes the next step reads within the same frame. Construction links the controllers to
 * each other; Start must come next, because it sets pointers that the frame step and the
 * statistics operations use. After that, Frame moves time on, while Press looks up a button's
 * operations and passes each name to Invoke, which finds the call in a fixed table.
 */
#include "shell/game.h"

#include <array>

namespace ft {

// Members are built in the order the class declares them, not the order written here. The shared
// values, layout, time and sound bank are declared ahead of the controllers that take them, and
// that order must stay. The link settings are moved because the game controller is their single
// user here.
Game::Game(Platform platform, LinkSettings links)
    : sounds(platform.audio, platform.log),
      game(shared, layout, platform, time, std::move(links)),
      reel(shared, layout, platform, time, sounds),
      board(shared, layout, platform, time, sounds),
      ads(platform),
      platform_(platform) {
  // Linking waits for the constructor body because the controllers refer to one another in a
  // circle, so no order of construction could hand each a finished partner. The links are plain
  // pointers to members of this object, which is why a Game cannot be copied.
  game.Connect(reel, ads);
  reel.Connect(board, game);
  board.Connect(reel, game);
}

// A layout value that is absent leaves the component's own default in place; one that is present
// replaces it before any start-up step runs.
void Game::Start() {
  const LayoutValues& v = layout.values;
  if (v.reelFlashTimerMax) reel.flashTimerMax = *v.reelFlashTimerMax;
  if (v.boardFlashTimerMax) board.flashTimerMax = *v.boardFlashTimerMax;
  if (v.featurePickerAmount) board.featurePickerAmount = *v.featurePickerAmount;
  if (v.numberOfExchanges) board.numberOfExchanges = *v.numberOfExchanges;
  if (v.bigShotCounter) board.bigShotCounter = *v.bigShotCounter;

  sounds.OnCreate();
  // Sets the label and statistics pointers that are null until now. A Frame, or an operation that
  // sends a statistic, would go through a null pointer if it came earlier.
  game.OnScreenStart();
  reel.OnScreenStart();
  board.OnScreenStart();
  ads.OnScreenStart();
}

void Game::Frame(float dt) {
  // Stored first because the controllers read the frame's length through a reference to this
  // field; set later, they would count the previous frame's seconds.
  time.seconds = dt;
  // The PLAYS and BANK labels are written in this step, so a change the reel or board step makes
  // to those values shows on the next frame.
  game.FrameStep();
  reel.FrameStep();
  board.FrameStep();
  // Routines resume after all three steps, so they see the state this frame ended with. The wait
  // for an advert moves on only through this call.
  platform_.waiter.Advance(dt);
}

namespace {

// One row of the name table. Names may share a method with a different argument: "SwapTrail7"
// calls SwapTrail(7) on the board.
struct Operation {
  std::string_view name;
  // A plain function pointer, which a lambda can become only if it captures nothing; that also
  // lets the table be built at compile time. The game to act on comes in as the argument.
  void (*call)(Game&);
};

// clang-format off
constexpr std::array kOperations = {
    Operation{"SpinReels", [](Game& g) { g.reel.SpinReels(); }},
    Operation{"MoveReel1", [](Game& g) { g.reel.MoveReel1(); }},
    Operation{"MoveReel2", [](Game& g) { g.reel.MoveReel2(); }},
    Operation{"MoveReel3", [](Game& g) { g.reel.MoveReel3(); }},
    Operation{"MoveReel1Up", [](Game& g) { g.reel.MoveReel1Up(); }},
    Operation{"MoveReel2Up", [](Game& g) { g.reel.MoveReel2Up(); }},
    Operation{"MoveReel3Up", [](Game& g) { g.reel.MoveReel3Up(); }},
    Operation{"GoToIdle", [](Game& g) { g.reel.GoToIdle(); }},
    Operation{"CheckWin", [](Game& g) { g.reel.CheckWin(); }},
    Operation{"CheckTrails", [](Game& g) { g.reel.CheckTrails(); }},
    Operation{"NudgeReel1", [](Game& g) { g.reel.NudgeReel1(); }},
    Operation{"NudgeReel2", [](Game& g) { g.reel.NudgeReel2(); }},
    Operation{"NudgeReel3", [](Game& g) { g.reel.NudgeReel3(); }},
    Operation{"CancelHold", [](Game& g) { g.reel.CancelHold(); }},
    Operation{"SetBestNudgeWinText", [](Game& g) { g.reel.SetBestNudgeWinText(); }},
    Operation{"CheckBonus", [](Game& g) { g.reel.CheckBonus(); }},
    Operation{"BonusStop", [](Game& g) { g.reel.BonusStop(); }},
    Operation{"BigShotStop", [](Game& g) { g.reel.BigShotStop(); }},
    Operation{"TakePickAWin", [](Game& g) { g.reel.TakePickAWin(); }},
    Operation{"PickAWinSpinAgain", [](Game& g) { g.reel.PickAWinSpinAgain(); }},
    Operation{"CashFlashStop", [](Game& g) { g.reel.CashFlashStop(); }},
    Operation{"StoppaFruitStop", [](Game& g) { g.reel.StoppaFruitStop(); }},
    Operation{"HideRateMyApp", [](Game& g) { g.reel.HideRateMyApp(); }},
    Operation{"CollectTrail", [](Game& g) { g.board.CollectTrail(); }},
    Operation{"GambleHi", [](Game& g) { g.board.GambleHi(); }},
    Operation{"GambleLo", [](Game& g) { g.board.GambleLo(); }},
    Operation{"StepHiLo", [](Game& g) { g.board.StepHiLo(); }},
    Operation{"CheckHiLoWin", [](Game& g) { g.board.CheckHiLoWin(); }},
    Operation{"SpinningHiLo", [](Game& g) { g.board.SpinningHiLo(); }},
    Operation{"ClearTrail1", [](Game& g) { g.board.ClearTrail1(); }},
    Operation{"ClearTrail2", [](Game& g) { g.board.ClearTrail2(); }},
    Operation{"ClearTrail3", [](Game& g) { g.board.ClearTrail3(); }},
    Operation{"ClearAllTrails", [](Game& g) { g.board.ClearAllTrails(); }},
    Operation{"TrailToIdle", [](Game& g) { g.board.TrailToIdle(); }},
    Operation{"FlashFeature", [](Game& g) { g.board.FlashFeature(); }},
    Operation{"CheckTrailLights", [](Game& g) { g.board.CheckTrailLights(); }},
    Operation{"CheckIfCanExchange", [](Game& g) { g.board.CheckIfCanExchange(); }},
    Operation{"StartFeatureTrail", [](Game& g) { g.board.StartFeatureTrail(); }},
    Operation{"FlashExchangeButtons", [](Game& g) { g.board.FlashExchangeButtons(); }},
    Operation{"MakeExchangeButtonsVisible", [](Game& g) { g.board.MakeExchangeButtonsVisible(); }},
    Operation{"SwapTrail1", [](Game& g) { g.board.SwapTrail(1); }},
    Operation{"SwapTrail2", [](Game& g) { g.board.SwapTrail(2); }},
    Operation{"SwapTrail3", [](Game& g) { g.board.SwapTrail(3); }},
    Operation{"SwapTrail4", [](Game& g) { g.board.SwapTrail(4); }},
    Operation{"SwapTrail5", [](Game& g) { g.board.SwapTrail(5); }},
    Operation{"SwapTrail6", [](Game& g) { g.board.SwapTrail(6); }},
    Operation{"SwapTrail7", [](Game& g) { g.board.SwapTrail(7); }},
    Operation{"SwapTrail8", [](Game& g) { g.board.SwapTrail(8); }},
    Operation{"SwapTrail9", [](Game& g) { g.board.SwapTrail(9); }},
    Operation{"SwapTrail10", [](Game& g) { g.board.SwapTrail(10); }},
    Operation{"SwapTrail11", [](Game& g) { g.board.SwapTrail(11); }},
    Operation{"SwapTrail12", [](Game& g) { g.board.SwapTrail(12); }},
    Operation{"SwapTrail13", [](Game& g) { g.board.SwapTrail(13); }},
    Operation{"SwapTrail14", [](Game& g) { g.board.SwapTrail(14); }},
    Operation{"SwapTrail15", [](Game& g) { g.board.SwapTrail(15); }},
    Operation{"SwapTrail16", [](Game& g) { g.board.SwapTrail(16); }},
    Operation{"SwapTrail17", [](Game& g) { g.board.SwapTrail(17); }},
    Operation{"SwapTrail18", [](Game& g) { g.board.SwapTrail(18); }},
    Operation{"SwapTrail19", [](Game& g) { g.board.SwapTrail(19); }},
    Operation{"SwapTrail20", [](Game& g) { g.board.SwapTrail(20); }},
    Operation{"ShowCredits", [](Game& g) { g.game.ShowCredits(); }},
    Operation{"HideCredits", [](Game& g) { g.game.HideCredits(); }},
    Operation{"RateMyApp", [](Game& g) { g.game.RateMyApp(); }},
    Operation{"VortaneApp", [](Game& g) { g.game.VortaneApp(); }},
    Operation{"PrivacyPolicy", [](Game& g) { g.game.PrivacyPolicy(); }},
    Operation{"QuenwickLink", [](Game& g) { g.game.QuenwickLink(); }},
    Operation{"ShowAdvert", [](Game& g) { g.game.ShowAdvert(); }},
    Operation{"GAsendGameStarted", [](Game& g) { g.game.GAsendGameStarted(); }},
    Operation{"GAsendGameCompleteData", [](Game& g) { g.game.GAsendGameCompleteData(); }},
    Operation{"GAsendJackpot", [](Game& g) { g.game.GAsendJackpot(); }},
    Operation{"GAsendVortane", [](Game& g) { g.game.GAsendVortane(); }},
    Operation{"GAsendHighScore", [](Game& g) { g.game.GAsendHighScore(); }},
    Operation{"ShowAd", [](Game& g) { g.ads.ShowAd(); }},
    Operation{"BlipSound", [](Game& g) { g.sounds.BlipSound(); }},
    Operation{"BonusSound", [](Game& g) { g.sounds.BonusSound(); }},
    Operation{"CancelSound", [](Game& g) { g.sounds.CancelSound(); }},
    Operation{"GameOverSound", [](Game& g) { g.sounds.GameOverSound(); }},
    Operation{"HoldSound", [](Game& g) { g.sounds.HoldSound(); }},
    Operation{"JackpotSound", [](Game& g) { g.sounds.JackpotSound(); }},
    Operation{"NudgesSound", [](Game& g) { g.sounds.NudgesSound(); }},
    Operation{"ReelSound", [](Game& g) { g.sounds.ReelSound(); }},
    Operation{"TrailHeldSound", [](Game& g) { g.sounds.TrailHeldSound(); }},
    Operation{"WinCashSound", [](Game& g) { g.sounds.WinCashSound(); }},
    Operation{"PickSound", [](Game& g) { g.sounds.PickSound(); }},
    Operation{"VortaneSound", [](Game& g) { g.sounds.VortaneSound(); }},
    Operation{"ExchangeSound", [](Game& g) { g.sounds.ExchangeSound(); }},
    Operation{"LoseSound", [](Game& g) { g.sounds.LoseSound(); }},
    Operation{"YesSound", [](Game& g) { g.sounds.YesSound(); }},
    Operation{"AddToBankSound", [](Game& g) { g.sounds.AddToBankSound(); }},
    Operation{"StepSound", [](Game& g) { g.sounds.StepSound(); }},
};
// clang-format on

}  // namespace

// Searches the table from the top for an exact, case-sensitive match. True means the name was
// found, not that anything changed: "ShowCredits" during a spin returns true although the credits
// stay shut. Button and panel visibility are not tested here, only in Press.
bool Game::Invoke(std::string_view operation) {
  for (const Operation& op : kOperations) {
    if (op.name == operation) {
      op.call(*this);
      return true;
    }
  }
  return false;
}

const std::vector<std::string_view>& Game::OperationNames() {
  // Built on the first call and then shared by every game, so the returned reference stays valid.
  // The views point at string literals, which last as long as the program.
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Operation& op : kOperations) names.push_back(op.name);
    return names;
  }();
  return kNames;
}

// Runs the button's operations in the order its binding lists them. Visibility is tested once,
// before the first operation, so a button hidden by its own first operation still runs the rest.
void Game::Press(const Button& button) {
  const Binding* binding = layout.BindingOf(button);
  // The null test must stay first, since the panel test reads through the binding.
  if (binding == nullptr || !button.image.visible || !layout.PanelShowing(binding->panel)) return;
  GameState before = shared.gameState;
  for (std::string_view op : binding->operations) {
    // The result is ignored, so a name missing from the table is passed over and the next one
    // runs.
    Invoke(op);
    // A press acts in one state only. If the first of two operations moves the game from Idle to
    // Spinning, the second is dropped rather than run in a state the player did not press in.
    if (shared.gameState != before) break;
  }
}

}  // namespace ft
