/*
 * Turns a state into its shown name and back by position in kGameStateNames; a value outside the
 * table gives an empty view.
 */
#include "shell/game_state.h"

namespace ft {

std::string_view StateName(GameState s) {
  const auto index = static_cast<std::size_t>(s);
  return index < std::size(kGameStateNames) ? kGameStateNames[index] : std::string_view{};
}

// The match is exact: "Big Shot" is found, "BigShot" is not.
std::optional<GameState> ParseState(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kGameStateNames); ++i) {
    if (kGameStateNames[i] == name) return static_cast<GameState>(i);
  }
  return std::nullopt;
}

}  // namespace ft
