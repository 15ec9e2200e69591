#pragma once
// The line under the message display that tells a player what to press now.
// The machine's own messages stay as they are; this is the view's own help,
// written for every state that waits for a press, and never naming a press
// that would do nothing then.

#include <string_view>

#include "game/game.h"

namespace ft::view {

// The hint for the game as it stands, or empty when it waits for no press.
std::string_view HintFor(const Game& game);

}  // namespace ft::view
