#pragma once
// The catalogue of machine states. Each controller compares the current state
// with the ones it serves; the names print and parse exactly as the machine
// shows them ("Go to Big Shot" included).

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace ft {

// Every state once, in the catalogue's order: X(Name) for a state whose name
// is its enumerator, SPOKEN(Name, "name") for one the machine spells in words.
// The enum, the names and the count below are all made from this list.
#define FT_GAME_STATES(X, SPOKEN)       \
  X(StartScreen)                        \
  X(GameOver)                           \
  X(GoToGameOver)                       \
  X(Idle)                               \
  X(IdleHold)                           \
  X(Spinning)                           \
  X(AddingToTrail)                      \
  X(AddToBank)                          \
  X(Nudges)                             \
  X(Nudging1)                           \
  X(Nudging2)                           \
  X(Nudging3)                           \
  X(JackpotAnim)                        \
  X(JackpotRepeat)                      \
  X(ShockwaveRepeat)                    \
  X(VortaneRepeat)                      \
  X(WinSeriesRepeat)                    \
  X(GoToBonus)                          \
  X(Bonus)                              \
  X(Stepper)                            \
  SPOKEN(GoToBigShot, "Go to Big Shot") \
  SPOKEN(BigShot, "Big Shot")           \
  X(Trail1)                             \
  X(Trail2)                             \
  X(Trail3)                             \
  X(PickATrail)                         \
  X(HiLoSpinning)                       \
  X(SpinAWinStart)                      \
  X(SpinAWin)                           \
  X(PickAWinStart)                      \
  X(PickAWin)                           \
  X(PickAWinChoose)                     \
  X(HiddenCash)                         \
  X(CashFlash)                          \
  X(StoppaFruit)                        \
  X(WinSeriesStart)                     \
  X(WinSeries)                          \
  X(SuperHold)                          \
  X(ReelSkill)                          \
  X(SkillShot)                          \
  X(SkillShotChoose)                    \
  X(Shockwave)                          \
  X(Vortane)

enum class GameState : std::uint8_t {
#define FT_STATE_ENUMERATOR(name) name,
#define FT_SPOKEN_STATE_ENUMERATOR(name, spoken) name,
  FT_GAME_STATES(FT_STATE_ENUMERATOR, FT_SPOKEN_STATE_ENUMERATOR)
#undef FT_STATE_ENUMERATOR
#undef FT_SPOKEN_STATE_ENUMERATOR
};

// The names as the machine shows them, in the enum's order.
inline constexpr std::string_view kGameStateNames[] = {
#define FT_STATE_NAME(name) #name,
#define FT_SPOKEN_STATE_NAME(name, spoken) spoken,
    FT_GAME_STATES(FT_STATE_NAME, FT_SPOKEN_STATE_NAME)
#undef FT_STATE_NAME
#undef FT_SPOKEN_STATE_NAME
};
inline constexpr int kGameStateCount = static_cast<int>(std::size(kGameStateNames));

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
