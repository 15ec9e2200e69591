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

enum class Policy : std::uint8_t { Random, Sensible, Cautious, Climber, Lookahead };

// The rules a thoughtful player (sensible, cautious, climber) plays by, each
// a whole number; the presets are rows of the policies' table below, and a
// run may change any rule of them (`--param`, or "sensible+features=12").
struct PlayRules {
  int features = 0;  // gambles the features trail offer until it stands at this step (0: takes it at once)
  int cash = 9;      // the same for the cash trail
  int nudges = 0;    // the same for the nudge trail
  int hi = 6;        // calls Hi on a number of this or less, Lo on a higher one
  int odds = 0;      // gambles only when its call wins at least this many times in 11
  int steps = 0;     // 1: steps the number when the number stepped to gives a likelier call
  int exchange = 0;  // 0: never; 1: onto a trail nearer the features trail; 2: every lit exchange
  int holds = 1;     // 0: holds nothing; 1: holds a pair on the win line
  int repeat = 0;    // 0: answers a repeat offer whatever shows; 1: on YES only; 2: on NO only
  bool operator==(const PlayRules&) const = default;
};

struct RuleInfo {
  std::string_view name;
  int PlayRules::*field;
  int least;
  int most;
  // The values' words, from least up, when the rule takes words; empty: a number.
  std::array<std::string_view, 3> words;
  std::string_view meaning;  // for the usage, the docs and the report
};

// clang-format off
inline constexpr std::array kRules = {
    RuleInfo{"features", &PlayRules::features, 0, 16, {},
        "on the features trail offer, gambles until the trail stands at step K or more, then takes the "
        "feature (0 takes it at once; 16 climbs to Vortane)"},
    RuleInfo{"cash", &PlayRules::cash, 0, 16, {},
        "on the cash trail offer, gambles until the trail stands at step K or more, then takes the cash "
        "(0 at once; step 15 is the jackpot, 16 the jackpot with its repeat)"},
    RuleInfo{"nudges", &PlayRules::nudges, 0, 16, {},
        "on the nudge trail offer, gambles until the trail stands at step K or more, then takes the nudges "
        "(0 at once)"},
    RuleInfo{"hi", &PlayRules::hi, 0, 12, {},
        "calls Hi on a number of K or less, Lo on a higher one (6 makes the likelier call)"},
    RuleInfo{"odds", &PlayRules::odds, 0, 11, {},
        "gambles only when its call wins at least K times in 11, and takes the offer otherwise"},
    RuleInfo{"steps", &PlayRules::steps, 0, 1, {"no", "yes"},
        "yes: before a call, steps the number (while a step is in hand) when the number the step table "
        "gives makes a likelier call"},
    RuleInfo{"exchange", &PlayRules::exchange, 0, 2, {"no", "features", "any"},
        "features: takes a lit exchange that moves the offer to a trail nearer the features trail; any: "
        "takes every lit exchange (the one nearer the features trail first); first of all on an offer"},
    RuleInfo{"holds", &PlayRules::holds, 0, 1, {"none", "pair"},
        "in the hold offer: none presses Start at once; pair holds each reel of a pair on the win line, "
        "then presses Start"},
    RuleInfo{"repeat", &PlayRules::repeat, 0, 2, {"any", "yes", "no"},
        "in a repeat offer presses Start whatever answer shows (any), or waits for REPEAT: YES (yes) or "
        "REPEAT: NO (no)"},
};
// clang-format on

inline constexpr PlayRules kSensibleRules{};
inline constexpr PlayRules kCautiousRules{.cash = 0, .holds = 0};
inline constexpr PlayRules kClimberRules{
    .features = 16, .cash = 16, .odds = 7, .steps = 1, .exchange = 1, .repeat = 1};

struct PolicyInfo {
  Policy policy;
  std::string_view name;
  // The rule in full: the help text and docs/simulate.md print it as it
  // stands, so that a report's figures can be traced to what was pressed.
  std::string_view rule;
  // The preset's rules, for the policies that play by them.
  std::optional<PlayRules> rules = std::nullopt;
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
        "Flash and Stoppa Fruit; Collect in Shockwave and Vortane. It never exchanges or steps.",
        kSensibleRules},
    PolicyInfo{Policy::Cautious, "cautious",
        "As sensible, except that it collects every trail offer at once (it never gambles) and presses "
        "Start at once in the hold offer (it holds nothing).",
        kCautiousRules},
    PolicyInfo{Policy::Climber, "climber",
        "As sensible, except on the trail offers and in the repeat offers. On an offer it first takes a "
        "lit exchange that moves the offer to a trail nearer the features trail (cash to features, nudges "
        "to cash); then it takes the nudge trail at once and climbs the cash and features trails toward their "
        "tops (step 16: the jackpot with its repeat, and Vortane); below them it steps "
        "the number while a step is in hand and the number the step table gives makes a likelier call "
        "(Hi on 6 or less, Lo on 7 or more, winning 12 minus the number or the number minus 1 times in "
        "11), else makes that call when it wins 7 times in 11 or more (on 5 or less, or 8 or more), else "
        "takes the offer. In a repeat offer it waits for REPEAT: YES and presses Start then.",
        kClimberRules},
    PolicyInfo{Policy::Lookahead, "lookahead",
        "Wherever the machine waits for a choice (the hold offer: nothing or any two reels; each "
        "nudge; a trail offer: Collect, Hi, Lo, Step while a step is in hand, a lit exchange; the reel of "
        "Hidden Cash; the trail of Pick A Trail and the Skill Shot; Pick A Win's take or spin again; a "
        "repeat's YES or NO, pressed while it shows), after 15 to 30 frames (drawn from its own stream), "
        "it plays each choice, and the base policy's own play, out to game over R times (--rollouts, "
        "default 8) under a base policy (--base, default climber+odds=6) on a copy of the machine whose "
        "random draws are its own, with the values not yet shown (Hidden Cash's amounts, the numbers a "
        "gamble spins to) drawn afresh; every choice on the same R seeds. It presses the choice with the "
        "highest mean final bank among those whose lead over the base policy's own play has a 95 % "
        "interval, paired over the rollouts, above 0; when none has, the base policy plays the decision. "
        "Everything else it presses as the base policy does."},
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

// A policy as a run names it: the preset, and its rules when they were
// changed from the preset's (never equal to them: ChangeRules drops them
// then, so that a run of the preset's own rules is the preset's run).
struct PolicyChoice {
  constexpr PolicyChoice() = default;
  // A preset is a choice of its own rules, so a policy stands for one.
  constexpr PolicyChoice(Policy p, std::optional<PlayRules> r = std::nullopt) : policy(p), rules(r) {}
  Policy policy = Policy::Sensible;
  std::optional<PlayRules> rules;
  bool operator==(const PolicyChoice&) const = default;
};

// The rules a choice plays by: the changed ones, else the preset's; none
// for a policy that takes no rules.
std::optional<PlayRules> RulesOf(const PolicyChoice& choice);

// "sensible", or the preset and the rules that differ from its own, in the
// rules' table's order: "sensible+features=12+steps=yes".
std::string ChoiceName(const PolicyChoice& choice);

// The rule in full: the preset's, and for changed rules each change with
// its meaning.
std::string RuleTextOf(const PolicyChoice& choice);

// Changes the choice's rules by "NAME=VALUE" assignments joined by
// separator; the error names the first one refused and why.
std::optional<std::string> ChangeRules(PolicyChoice& choice, std::string_view assignments, char separator);

// A rule's value as written ("12", "yes"), if it is one of the rule's.
std::optional<int> RuleValue(const RuleInfo& rule, std::string_view text);

struct ChoiceRead {
  std::optional<PolicyChoice> choice;
  bool knownPolicy = false;  // the name before any '+' is a policy's
  std::string error;         // why the rules were refused, when it is
};
// Reads "NAME" or "NAME+RULE=VALUE+...".
ChoiceRead ParseChoice(std::string_view text);

// The player of a policy, drawing its own choices from a stream of its own
// seeded with seed, so that the game's draws stay the game's.
std::unique_ptr<Player> MakePlayer(Policy policy, std::uint64_t seed);
std::unique_ptr<Player> MakePlayer(const PolicyChoice& choice, std::uint64_t seed);

// The engine stream a player draws from (the game's own draws use another).
inline constexpr std::uint64_t kPlayerStream = 0x5eed;

}  // namespace ft::script
