#include "players/policies.h"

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

constexpr int kCollectAtPounds = 10;

Operation GambleOnTheBetterSide(const Game& g) {
  return g.board.hiLoNumber <= 6 ? Operation::GambleHi : Operation::GambleLo;
}

int HighestTrail(const SharedState& s) {
  int best = 1;
  if (s.trail2 > s.trail1) best = 2;
  if (s.trail3 > (best == 1 ? s.trail1 : s.trail2)) best = 3;
  return best;
}

// The presses common to the sensible and cautious players, by state: the
// ending press wherever one press moves the machine on, their own choices
// where it takes a choice.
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

// Presses only after a reaction time, as a person at the machine would, so
// that the stops of the bonus reel and the features fall where they may.
class ThoughtfulPlayer final : public Player {
 public:
  struct Style {
    bool gambles;  // gambles the smaller cash trail offers
    bool holds;    // holds a pair in the hold offer
  };
  ThoughtfulPlayer(std::uint64_t seed, Style style) : rng_(seed, kPlayerStream), style_(style) {}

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
    if (s == S::IdleHold) return style_.holds ? HoldAPair(g.reel) : Operation::SpinReels;
    if (s == S::Trail2) {
      if (!style_.gambles) return Operation::CollectTrail;
      const int step = g.shared.trail2;
      if (step >= kCashJackpotStep || CashOfStep(step) >= kCollectAtPounds) return Operation::CollectTrail;
      return GambleOnTheBetterSide(g);
    }
    return CommonChoice(g);
  }

  Pcg32 rng_;
  Style style_;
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

std::unique_ptr<Player> MakePlayer(Policy policy, std::uint64_t seed) {
  switch (policy) {
    case Policy::Sensible:
      return std::make_unique<ThoughtfulPlayer>(seed, ThoughtfulPlayer::Style{true, true});
    case Policy::Cautious:
      return std::make_unique<ThoughtfulPlayer>(seed, ThoughtfulPlayer::Style{false, false});
    case Policy::Lookahead:
      return MakeLookaheadPlayer(seed, LookaheadSettings{});
    case Policy::Random:
      break;
  }
  return std::make_unique<RandomPlayer>(seed);
}

}  // namespace ft::script
