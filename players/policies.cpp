#include "players/policies.h"

#include <vector>

#include "board/trail_prizes.h"
#include "platform/pcg32.h"
#include "players/lookahead.h"
#include "reels/strips.h"

namespace ft::script {

namespace {

using S = GameState;

// The symbol on the win line of reel n.
int LineSymbol(const ReelControllerScript& reel, int n) {
  const float p = n == 1 ? reel.reel1Position : n == 2 ? reel.reel2Position : reel.reel3Position;
  return SymbolAt(n, static_cast<int>(p) - 1);
}

int Position(const ReelControllerScript& reel, int n) {
  return static_cast<int>(n == 1 ? reel.reel1Position : n == 2 ? reel.reel2Position : reel.reel3Position);
}

bool Held(const ReelControllerScript& reel, int n) {
  return n == 1 ? reel.hold1 : n == 2 ? reel.hold2 : reel.hold3;
}

// Forward nudges that bring symbol onto the line of reel n standing at p.
int NudgesToSymbol(int n, int p, int symbol) {
  int best = kStripLength;
  for (int d = 0; d < kStripLength; ++d) {
    if (SymbolAt(n, p - 1 + d) == symbol) {
      best = d;
      break;
    }
  }
  return best;
}

// The reel to nudge toward the most valuable line within the nudges in
// hand, as the best-win advice counts it; reel 1 when none is in reach.
int ReelToNudge(const Game& g) {
  const int nudges = g.shared.nudges;
  constexpr int kMostValuable = static_cast<int>(kSymbolValue.size()) - 1;
  for (int symbol = kMostValuable; symbol >= 1; --symbol) {
    int need[4] = {0, 0, 0, 0};
    int total = 0;
    for (int n = 1; n <= 3; ++n) {
      need[n] = NudgesToSymbol(n, Position(g.reel, n), symbol);
      total += need[n];
    }
    if (total > nudges) continue;
    for (int n = 1; n <= 3; ++n) {
      if (need[n] > 0) return n;
    }
  }
  return 1;
}

// The hold presses for a pair on the win line, then Start.
Operation HoldAPair(const ReelControllerScript& reel) {
  const int a = LineSymbol(reel, 1), b = LineSymbol(reel, 2), c = LineSymbol(reel, 3);
  int first = 0, second = 0;
  if (a == b) {
    first = 1, second = 2;
  } else if (a == c) {
    first = 1, second = 3;
  } else if (b == c) {
    first = 2, second = 3;
  }
  if (first != 0 && !Held(reel, first)) return NudgeReelOperation(first);
  if (second != 0 && !Held(reel, second)) return NudgeReelOperation(second);
  return Operation::SpinReels;
}

int HighestTrail(const SharedState& s) {
  int best = 1;
  if (s.trail2 > s.trail1) best = 2;
  if (s.trail3 > (best == 1 ? s.trail1 : s.trail2)) best = 3;
  return best;
}

// The presses common to the thoughtful players, by state: the ending press
// wherever one press moves the machine on, their own choices where it takes
// a choice.
std::optional<Operation> CommonChoice(const Game& g) {
  switch (g.shared.gameState) {
    case S::Shockwave:
    case S::Vortane:
      return Operation::CollectTrail;
    case S::Nudges:
      return NudgeReelOperation(ReelToNudge(g));
    case S::PickATrail:
      return FirstPickableTrail(g.shared);
    case S::SkillShotChoose:
      return NudgeReelOperation(HighestTrail(g.shared));
    default:
      return EndingPress(g.shared.gameState);
  }
}

bool IsRepeatOffer(GameState s) {
  return In(s, S::JackpotRepeat, S::ShockwaveRepeat, S::VortaneRepeat, S::WinSeriesRepeat);
}

// How many of the 11 numbers a hi-lo spin can end on win the call the rules
// make on number: Hi wins on a higher one, Lo on a lower one.
int CallWins(const PlayRules& rules, int number) { return number <= rules.hi ? 12 - number : number - 1; }

// The exchange button the rules take on the offer, 0 for none:
// SwapTrail1..10 join trails 1 and 2 at steps 6..15, SwapTrail11..20 trails
// 2 and 3. A button counts while its lamp is lit at the offered step.
int WantedExchange(const Game& g, const PlayRules& rules) {
  const int t = g.shared.trailPosition;
  const int k = g.shared.Trail(t) - kFirstOfferStep;
  if (rules.exchange == 0 || k < 0 || k > 9) return 0;
  const auto i = static_cast<std::size_t>(k);
  const bool towardFeatures = rules.exchange >= 1;
  const bool away = rules.exchange >= 2;
  if (t == 2 && towardFeatures && g.board.canExchange1[i]) return k + 1;
  if (t == 3 && towardFeatures && g.board.canExchange2[i]) return k + 11;
  if (t == 1 && away && g.board.canExchange1[i]) return k + 1;
  if (t == 2 && away && g.board.canExchange2[i]) return k + 11;
  return 0;
}

// On a trail offer: an exchange the rules take, else the prize once the
// trail stands at the step the rules gamble it to, else a step that makes
// the call likelier, else the call if its odds suit the rules, else the prize.
Operation OfferChoice(const Game& g, const PlayRules& rules) {
  if (const int swap = WantedExchange(g, rules)) return SwapTrailOperation(swap);
  const int t = g.shared.trailPosition;
  const int target = t == 1 ? rules.features : t == 2 ? rules.cash : rules.nudges;
  if (g.shared.Trail(t) >= target) return Operation::CollectTrail;
  const int number = g.board.hiLoNumber;
  if (rules.steps != 0 && g.shared.steps >= 1 &&
      CallWins(rules, HiLoNumberAfterStep(number)) > CallWins(rules, number)) {
    return Operation::StepHiLo;
  }
  if (CallWins(rules, number) < rules.odds) return Operation::CollectTrail;
  return number <= rules.hi ? Operation::GambleHi : Operation::GambleLo;
}

// Presses only after a reaction time, as a person at the machine would, so
// that the stops of the bonus reel and the features fall where they may.
class ThoughtfulPlayer final : public Player {
 public:
  ThoughtfulPlayer(std::uint64_t seed, const PlayRules& rules) : rng_(seed, kPlayerStream), rules_(rules) {}

  void BeforeFrame(Game& g) override {
    const GameState now = g.shared.gameState;
    if (now != watched_) {
      watched_ = now;
      wait_ = Reaction();
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    const std::optional<Operation> choice = Choose(g);
    if (!choice) return;
    g.Invoke(*choice);
    wait_ = Reaction();
  }

 private:
  static constexpr int kFastest = 15, kSlowest = 30;
  int Reaction() { return rng_.Range(kFastest, kSlowest + 1); }

  std::optional<Operation> Choose(const Game& g) const {
    const GameState s = g.shared.gameState;
    if (s == S::IdleHold) return rules_.holds != 0 ? HoldAPair(g.reel) : Operation::SpinReels;
    if (In(s, S::Trail1, S::Trail2, S::Trail3)) return OfferChoice(g, rules_);
    // A repeat answer is taken while it shows; the wanted one comes round
    // within a few frames.
    if (IsRepeatOffer(s) && rules_.repeat != 0 && g.reel.repeatYes != (rules_.repeat == 1))
      return std::nullopt;
    return CommonChoice(g);
  }

  Pcg32 rng_;
  PlayRules rules_;
  GameState watched_ = GameState::StartScreen;
  int wait_ = 0;
};

// The restless player of the whole-game check, with a stream of its own.
class RandomPlayer final : public Player {
 public:
  explicit RandomPlayer(std::uint64_t seed) : choices_(seed, kPlayerStream), player_(choices_) {}
  void BeforeFrame(Game& g) override { player_.BeforeFrame(g); }

 private:
  Pcg32Random choices_;
  RestlessPlayer player_;
};

}  // namespace

std::optional<Policy> ParsePolicy(std::string_view name) {
  for (const PolicyInfo& p : kPolicies) {
    if (p.name == name) return p.policy;
  }
  return std::nullopt;
}

std::string PolicyNames() {
  std::string names;
  for (std::size_t i = 0; i < kPolicies.size(); ++i) {
    if (i > 0) names += i + 1 == kPolicies.size() ? " or " : ", ";
    names += kPolicies[i].name;
  }
  return names;
}

std::string PlayerChoices() {
  std::string choices = "demo";
  for (const PolicyInfo& p : kPolicies) choices.append("|").append(p.name);
  return choices;
}

const PolicyInfo& InfoOf(Policy policy) { return kPolicies[static_cast<std::size_t>(policy)]; }

std::optional<PlayRules> RulesOf(const PolicyChoice& choice) {
  return choice.rules ? choice.rules : InfoOf(choice.policy).rules;
}

namespace {

std::string ValueText(const RuleInfo& r, int value) {
  if (!r.words[0].empty() && value >= r.least && value <= r.most)
    return std::string(r.words[static_cast<std::size_t>(value - r.least)]);
  return std::to_string(value);
}

// The rules of a choice that differ from its preset's, as "name=value".
std::vector<std::string> Changes(const PolicyChoice& choice) {
  std::vector<std::string> changes;
  const std::optional<PlayRules> preset = InfoOf(choice.policy).rules;
  if (!choice.rules || !preset) return changes;
  for (const RuleInfo& r : kRules) {
    const int value = (*choice.rules).*r.field;
    if (value != (*preset).*r.field) changes.push_back(std::string(r.name) + "=" + ValueText(r, value));
  }
  return changes;
}

}  // namespace

std::optional<int> RuleValue(const RuleInfo& r, std::string_view text) {
  for (std::size_t i = 0; i < r.words.size() && !r.words[i].empty(); ++i) {
    if (r.words[i] == text) return r.least + static_cast<int>(i);
  }
  if (!r.words[0].empty() || text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < r.least || value > r.most) return std::nullopt;
  return value;
}

namespace {

std::string ValuesText(const RuleInfo& r) {
  if (r.words[0].empty()) return std::to_string(r.least) + " to " + std::to_string(r.most);
  std::string words;
  for (std::size_t i = 0; i < r.words.size() && !r.words[i].empty(); ++i) {
    const bool last = i + 1 == r.words.size() || r.words[i + 1].empty();
    if (i > 0) words += last ? " or " : ", ";
    words += r.words[i];
  }
  return words;
}

}  // namespace

std::string ChoiceName(const PolicyChoice& choice) {
  std::string name(InfoOf(choice.policy).name);
  for (const std::string& c : Changes(choice)) name += "+" + c;
  return name;
}

std::string RuleTextOf(const PolicyChoice& choice) {
  std::string text(InfoOf(choice.policy).rule);
  const std::optional<PlayRules> preset = InfoOf(choice.policy).rules;
  if (!choice.rules || !preset) return text;
  text += " Its rules changed:";
  bool first = true;
  for (const RuleInfo& r : kRules) {
    const int value = (*choice.rules).*r.field;
    if (value == (*preset).*r.field) continue;
    text += first ? " " : "; ";
    text += std::string(r.name) + "=" + ValueText(r, value) + " (" + std::string(r.meaning) + ")";
    first = false;
  }
  return text + ".";
}

std::optional<std::string> ChangeRules(PolicyChoice& choice, std::string_view assignments, char separator) {
  const std::optional<PlayRules> preset = InfoOf(choice.policy).rules;
  if (!preset) return std::string(InfoOf(choice.policy).name) + " takes no rules";
  PlayRules rules = RulesOf(choice).value_or(*preset);
  std::string_view rest = assignments;
  for (;;) {
    const std::size_t end = rest.find(separator);
    const std::string_view one = rest.substr(0, end);
    const std::size_t eq = one.find('=');
    const std::string_view name = one.substr(0, eq);
    const RuleInfo* rule = nullptr;
    for (const RuleInfo& r : kRules) {
      if (r.name == name) rule = &r;
    }
    if (rule == nullptr) {
      std::string names;
      for (const RuleInfo& r : kRules) names += (names.empty() ? "" : ", ") + std::string(r.name);
      return "no rule '" + std::string(name) + "' (the rules: " + names + ")";
    }
    const std::optional<int> value =
        eq == std::string_view::npos ? std::nullopt : RuleValue(*rule, one.substr(eq + 1));
    if (!value) return std::string(name) + " needs " + ValuesText(*rule) + ", got '" + std::string(one) + "'";
    rules.*(rule->field) = *value;
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  choice.rules = rules == *preset ? std::nullopt : std::optional<PlayRules>(rules);
  return std::nullopt;
}

ChoiceRead ParseChoice(std::string_view text) {
  ChoiceRead read;
  const std::size_t plus = text.find('+');
  const std::optional<Policy> policy = ParsePolicy(text.substr(0, plus));
  if (!policy) return read;
  read.knownPolicy = true;
  PolicyChoice choice{*policy, std::nullopt};
  if (plus != std::string_view::npos) {
    if (auto e = ChangeRules(choice, text.substr(plus + 1), '+')) {
      read.error = *e;
      return read;
    }
  }
  read.choice = choice;
  return read;
}

std::unique_ptr<Player> MakePlayer(Policy policy, std::uint64_t seed) {
  return MakePlayer(PolicyChoice{policy, std::nullopt}, seed);
}

std::unique_ptr<Player> MakePlayer(const PolicyChoice& choice, std::uint64_t seed) {
  switch (choice.policy) {
    case Policy::Sensible:
    case Policy::Cautious:
    case Policy::Climber:
      return std::make_unique<ThoughtfulPlayer>(seed, *RulesOf(choice));
    case Policy::Lookahead:
      return MakeLookaheadPlayer(seed, LookaheadSettings{});
    case Policy::Random:
      break;
  }
  return std::make_unique<RandomPlayer>(seed);
}

}  // namespace ft::script
