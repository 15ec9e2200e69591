/*
 * Classes every game state for the view in one constant table, indexed directly by the state's
 * numeric value. A compile-time check ties the order of the rows to that of the enum, which is
 * what lets a lookup do without a search. The step speed is then worked out from the row of the
 * game's current state and the player's fast-play choice.
 */
#include "frontends/view/state_table.h"

#include <array>
#include <cstddef>

namespace ft::view {

namespace {

using S = GameState;
constexpr bool kPaced = true, kDecorative = true;

// Every state once, in the game's order of states.
constexpr std::array<StateTraits, kGameStateCount> kStates = {{
    {S::StartScreen, false, kDecorative},
    {S::GameOver, false, kDecorative},
    {S::GoToGameOver, false, false},
    {S::Idle, false, false},
    {S::IdleHold, false, false},
    {S::Spinning, false, false},
    {S::AddingToTrail, false, false},
    {S::AddToBank, false, false},
    {S::Nudges, false, false},
    {S::Nudging1, false, false},
    {S::Nudging2, false, false},
    {S::Nudging3, false, false},
    {S::JackpotAnim, false, kDecorative},
    // The repeat offers flash YES and NO by turns for Start to take.
    {S::JackpotRepeat, kPaced, false},
    {S::ShockwaveRepeat, kPaced, false},
    {S::VortaneRepeat, kPaced, false},
    {S::WinSeriesRepeat, kPaced, false},
    {S::GoToBonus, false, false},
    {S::Bonus, kPaced, false},
    {S::Stepper, false, false},
    {S::GoToBigShot, false, false},
    {S::BigShot, kPaced, false},
    {S::Trail1, false, false},
    {S::Trail2, false, false},
    {S::Trail3, false, false},
    {S::PickATrail, false, false},
    {S::HiLoSpinning, false, false},
    {S::SpinAWinStart, false, false},
    {S::SpinAWin, false, false},
    {S::PickAWinStart, false, false},
    {S::PickAWin, false, false},
    {S::PickAWinChoose, false, false},
    {S::HiddenCash, false, false},
    {S::CashFlash, kPaced, false},
    {S::StoppaFruit, kPaced, false},
    {S::WinSeriesStart, false, false},
    {S::WinSeries, false, false},
    {S::SuperHold, kPaced, false},
    {S::ReelSkill, kPaced, false},
    {S::SkillShot, kPaced, false},
    {S::SkillShotChoose, false, false},
    {S::Shockwave, kPaced, false},
    {S::Vortane, kPaced, false},
}};

// Row 3 must hold the state whose value is 3, and so on. Two swapped rows fail here, and so does a
// forgotten one: the array's size is fixed, so its last row would be zero-filled and carry state
// 0.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kStates.size(); ++i) {
    if (static_cast<std::size_t>(kStates[i].state) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "the view's table of states lists every state once, in the game's order");

}  // namespace

// There is no range check, so the argument must be a real state; the reference stays good for the
// whole run.
const StateTraits& TraitsOf(GameState state) { return kStates[static_cast<std::size_t>(state)]; }

// Reads the state afresh at each call: with fast play on, Spinning gives 2 and Bonus gives 1.
double StepSpeed(const Game& game, bool fastPlay) {
  return fastPlay && !TraitsOf(game.shared.gameState).paced ? kFastPlaySpeed : 1;
}

}  // namespace ft::view
