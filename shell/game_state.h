#pragma once
// The catalogue of machine states. Each controller compares the current state
// with the ones it serves; the names print and parse exactly as the machine
// shows them ("Go to Big Shot" included).

#include <cstdint>
#include <optional>
#include <string_view>

namespace ft {

enum class GameState : std::uint8_t {
  StartScreen,
  GameOver,
  GoToGameOver,
  Idle,
  IdleHold,
  Spinning,
  AddingToTrail,
  AddToBank,
  Nudges,
  Nudging1,
  Nudging2,
  Nudging3,
  JackpotAnim,
  JackpotRepeat,
  ShockwaveRepeat,
  VortaneRepeat,
  WinSeriesRepeat,
  GoToBonus,
  Bonus,
  Stepper,
  GoToBigShot,
  BigShot,
  Trail1,
  Trail2,
  Trail3,
  PickATrail,
  HiLoSpinning,
  SpinAWinStart,
  SpinAWin,
  PickAWinStart,
  PickAWin,
  PickAWinChoose,
  HiddenCash,
  CashFlash,
  StoppaFruit,
  WinSeriesStart,
  WinSeries,
  SuperHold,
  ReelSkill,
  SkillShot,
  SkillShotChoose,
  Shockwave,
  Vortane,
};

inline constexpr int kGameStateCount = 43;

std::string_view StateName(GameState s);
std::optional<GameState> ParseState(std::string_view name);

// The offer state of trail 1, 2 or 3.
constexpr GameState OfferState(int trail) {
  return trail == 1 ? GameState::Trail1 : trail == 2 ? GameState::Trail2 : GameState::Trail3;
}

// True when s is one of the listed states.
template <typename... S>
constexpr bool In(GameState s, S... states) {
  return ((s == states) || ...);
}

}  // namespace ft
