#include "shell/game_state.h"

#include <array>

namespace ft {

namespace {
constexpr std::array<std::string_view, kGameStateCount> kNames = {
    "StartScreen",     "GameOver",        "GoToGameOver",  "Idle",          "IdleHold",
    "Spinning",        "AddingToTrail",   "AddToBank",     "Nudges",        "Nudging1",
    "Nudging2",        "Nudging3",        "JackpotAnim",   "JackpotRepeat", "ShockwaveRepeat",
    "VortaneRepeat",   "WinSeriesRepeat", "GoToBonus",     "Bonus",         "Stepper",
    "Go to Big Shot",  "Big Shot",        "Trail1",        "Trail2",        "Trail3",
    "PickATrail",      "HiLoSpinning",    "SpinAWinStart", "SpinAWin",      "PickAWinStart",
    "PickAWin",        "PickAWinChoose",  "HiddenCash",    "CashFlash",     "StoppaFruit",
    "WinSeriesStart",  "WinSeries",       "SuperHold",     "ReelSkill",     "SkillShot",
    "SkillShotChoose", "Shockwave",       "Vortane",
};
}  // namespace

std::string_view StateName(GameState s) { return kNames[static_cast<std::size_t>(s)]; }

std::optional<GameState> ParseState(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<GameState>(i);
  }
  return std::nullopt;
}

}  // namespace ft
