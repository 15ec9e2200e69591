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
// What the hint speaks of, which the line names first ("SKILL SHOT: PRESS
// START TO STOP"): the feature, the offer or the repeat, or empty.
std::string_view HintSubject(const Game& game);
// The name of the feature of the features trail that state s belongs to
// (from its start to its last choice), or empty.
std::string_view FeatureNameOf(GameState s);
// What the machine calls trail 1, 2 or 3 ("FEATURE TRAIL"), or empty.
std::string_view TrailName(int trail);

}  // namespace ft::view
