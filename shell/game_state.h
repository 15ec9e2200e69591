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

// True when s is one of the listed states. A longer list of (constant)
// states is one mask of bits, tested at once.
template <typename... S>
constexpr bool In(GameState s, S... states) {
  if constexpr (sizeof...(states) <= 2) {
    return ((s == states) || ...);
  } else {
    static_assert(kGameStateCount <= 64);
    auto bit = [](GameState state) {
      const auto v = static_cast<unsigned>(state);
      return v < 64 ? std::uint64_t{1} << v : 0;
    };
    const std::uint64_t mask = (bit(states) | ...);
    const auto v = static_cast<unsigned>(s);
    return v < 64 && ((mask >> v) & 1) != 0;
  }
}

}  // namespace ft
