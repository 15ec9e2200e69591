#pragma once
// The players a policy names, each a short rule: the simulator seats them at
// its machines and a script's `play` can use them. A player only presses what a person could press; what it
// decides from, it reads from the machine as a person reads the screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"
#include "players/player.h"

namespace ft::script {

enum class Policy : std::uint8_t { Random, Sensible, Cautious, Lookahead };

struct PolicyInfo {
  Policy policy;
  std::string_view name;
  // The rule in full: the help text and docs/simulate.md print it as it
  // stands, so that a report's figures can be traced to what was pressed.
  std::string_view rule;
};

// clang-format off
inline constexpr std::array kPolicies = {
    PolicyInfo{Policy::Random, "random",
        "In one frame in eight (drawn from its own stream), presses: half the time what the demo player "
        "would press, except that on a trail offer it takes a lit exchange, else gambles Hi on a number "
        "of 4 or less and Lo on 9 or more, else steps while a step is in hand, else collects; the other "
        "half any button of the machine or the board at random (each of the 35 operations, Start or "
        "Collect through the layout)."},
    PolicyInfo{Policy::Sensible, "sensible",
        "Waits 15 to 30 frames (drawn from its own stream) after every change of state and after each "
        "of its presses, then presses: Start on the start screen, in Idle, in a repeat offer (whatever "
        "answer shows) and to stop Super Hold, Reel Skill and Skill Shot; in the hold offer, Hold on "
        "each reel of a pair on the win line, then Start; Collect on the features and nudge trail "
        "offers; on the cash trail offer, Collect at 10 pounds or more (step 9 up, the jackpot step "
        "included), else Hi on a number of 6 or less and Lo on 7 or more; with nudges, a nudge toward "
        "the most valuable line the nudges in hand reach (the best-win advice), the lowest reel first, "
        "or reel 1 when none is in reach; in Pick A Trail the features trail, else the cash trail, else "
        "the nudge trail; in the Skill Shot pick the trail standing highest (the lower trail on a tie); "
        "reel 1 in Hidden Cash; the first win of Pick A Win; the stop of the bonus reel, Big Shot, Cash "
        "Flash and Stoppa Fruit; Collect in Shockwave and Vortane. It never exchanges or steps."},
    PolicyInfo{Policy::Cautious, "cautious",
        "As sensible, except that it collects every trail offer at once (it never gambles) and presses "
        "Start at once in the hold offer (it holds nothing)."},
    PolicyInfo{Policy::Lookahead, "lookahead",
        "Wherever the machine waits for a choice (the hold offer: nothing, any one reel or any two; each "
        "nudge; a trail offer: Collect, Hi, Lo, Step while a step is in hand, a lit exchange; the reel of "
        "Hidden Cash; the trail of Pick A Trail and the Skill Shot; Pick A Win's take or spin again; a "
        "repeat's YES or NO, pressed while it shows), after 15 to 30 frames (drawn from its own stream), "
        "it plays each choice out to game over R times (--rollouts, default 8) under a base policy "
        "(--base, default sensible) on a copy of the machine whose random draws are its own, with the "
        "values not yet shown (Hidden Cash's amounts, the numbers a gamble spins to) drawn afresh; every "
        "choice on the same R seeds. It presses the choice with the highest mean final bank (the first "
        "listed on a tie). Everything else it presses as the base policy does."},
};
// clang-format on

constexpr bool PoliciesInOrder() {
  for (std::size_t i = 0; i < kPolicies.size(); ++i) {
    if (static_cast<std::size_t>(kPolicies[i].policy) != i) return false;
  }
  return true;
}
// The table is the list of policies: the tools, the tests and the build read
// it (cmake/policies.cmake reads the names from the rows as they stand here).
static_assert(PoliciesInOrder(), "the table lists every policy once, in the enum's order");

std::optional<Policy> ParsePolicy(std::string_view name);
// The policies' names for a message, in the table's order: "random, sensible
// or cautious".
std::string PolicyNames();
// The players a script's `player` seats, for its usage: "demo|random|...".
std::string PlayerChoices();
const PolicyInfo& InfoOf(Policy policy);

// The player of a policy, drawing its own choices from a stream of its own
// seeded with seed, so that the game's draws stay the game's.
std::unique_ptr<Player> MakePlayer(Policy policy, std::uint64_t seed);

// The engine stream a player draws from (the game's own draws use another).
inline constexpr std::uint64_t kPlayerStream = 0x5eed;

}  // namespace ft::script
