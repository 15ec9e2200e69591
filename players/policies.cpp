#include "players/policies.h"

#include "platform/pcg32.h"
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

constexpr std::string_view kHold[4] = {"", "NudgeReel1", "NudgeReel2", "NudgeReel3"};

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
  for (int symbol = 10; symbol >= 1; --symbol) {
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
std::string_view HoldAPair(const ReelControllerScript& reel) {
  const int a = LineSymbol(reel, 1), b = LineSymbol(reel, 2), c = LineSymbol(reel, 3);
  int first = 0, second = 0;
  if (a == b) {
    first = 1, second = 2;
  } else if (a == c) {
    first = 1, second = 3;
  } else if (b == c) {
    first = 2, second = 3;
  }
  if (first != 0 && !Held(reel, first)) return kHold[first];
  if (second != 0 && !Held(reel, second)) return kHold[second];
  return "SpinReels";
}

// Cash of the cash trail's step: the value of the symbol whose line starts
// the trail there.
int CashOfStep(int step) { return step >= 6 && step <= 15 ? kSymbolValue[step - 5] : 0; }

constexpr int kJackpotStep = 15;
constexpr int kCollectAtPounds = 10;

std::string_view GambleOnTheBetterSide(const Game& g) {
  return g.board.hiLoNumber <= 6 ? "GambleHi" : "GambleLo";
}

std::string_view PickFirstTrailInZone(const SharedState& s) {
  const int trails[4] = {0, s.trail1, s.trail2, s.trail3};
  for (int t = 1; t <= 3; ++t) {
    if (trails[t] >= 6) return kHold[t];
  }
  return {};
}

std::string_view PickHighestTrail(const SharedState& s) {
  int best = 1;
  if (s.trail2 > s.trail1) best = 2;
  if (s.trail3 > (best == 1 ? s.trail1 : s.trail2)) best = 3;
  return kHold[best];
}

// The presses common to the sensible and cautious players, by state.
std::string_view CommonChoice(const Game& g) {
  switch (g.shared.gameState) {
    case S::StartScreen:
    case S::Idle:
    case S::JackpotRepeat:
    case S::ShockwaveRepeat:
    case S::VortaneRepeat:
    case S::WinSeriesRepeat:
    case S::SuperHold:
    case S::ReelSkill:
    case S::SkillShot:
      return "SpinReels";
    case S::Trail1:
    case S::Trail3:
    case S::Shockwave:
    case S::Vortane:
      return "CollectTrail";
    case S::Nudges:
      return kHold[ReelToNudge(g)];
    case S::PickATrail:
      return PickFirstTrailInZone(g.shared);
    case S::SkillShotChoose:
      return PickHighestTrail(g.shared);
    case S::HiddenCash:
      return kHold[1];
    case S::PickAWinChoose:
      return "TakePickAWin";
    case S::Bonus:
      return "BonusStop";
    case S::BigShot:
      return "BigShotStop";
    case S::CashFlash:
      return "CashFlashStop";
    case S::StoppaFruit:
      return "StoppaFruitStop";
    default:
      return {};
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
    const std::string_view choice = Choose(g);
    if (choice.empty()) return;
    g.Invoke(choice);
    wait_ = Reaction();
  }

 private:
  static constexpr int kFastest = 15, kSlowest = 30;
  int Reaction() { return rng_.Range(kFastest, kSlowest + 1); }

  std::string_view Choose(const Game& g) const {
    const GameState s = g.shared.gameState;
    if (s == S::IdleHold) return style_.holds ? HoldAPair(g.reel) : "SpinReels";
    if (s == S::Trail2) {
      if (!style_.gambles) return "CollectTrail";
      const int step = g.shared.trail2;
      if (step >= kJackpotStep || CashOfStep(step) >= kCollectAtPounds) return "CollectTrail";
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

const PolicyInfo& InfoOf(Policy policy) { return kPolicies[static_cast<std::size_t>(policy)]; }

std::unique_ptr<Player> MakePlayer(Policy policy, std::uint64_t seed) {
  switch (policy) {
    case Policy::Sensible:
      return std::make_unique<ThoughtfulPlayer>(seed, ThoughtfulPlayer::Style{true, true});
    case Policy::Cautious:
      return std::make_unique<ThoughtfulPlayer>(seed, ThoughtfulPlayer::Style{false, false});
    case Policy::Random:
      break;
  }
  return std::make_unique<RandomPlayer>(seed);
}

}  // namespace ft::script
