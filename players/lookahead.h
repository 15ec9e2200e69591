#pragma once
// The lookahead player: wherever the machine waits for a choice (what to
// hold, which reel to nudge, collect, gamble, step or exchange an offer,
// which reel or trail to pick, Pick A Win's take or spin again, a repeat's
// answer) it copies the game, plays every choice out to game over several
// times on a quiet machine of its own with a quick base policy, and presses
// the choice whose games ended with the most in the bank on average.
// Everywhere else (Start, the stops of the timed features) it presses as
// its base policy does.
//
// It knows only what a person at the machine sees: each rollout reseeds its
// copy's random source and draws afresh what the machine has drawn but not
// shown (Game::RedrawUnshownValues), so the copy's future is a possible one,
// not the game's own. Every choice of one decision is played on the same
// rollout seeds, so the choices are compared in pairs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/snapshot.h"
#include "platform/pcg32.h"
#include "players/player.h"
#include "players/policies.h"
#include "players/quiet_machine.h"

namespace ft::script {

// The rollouts of each choice and the policy that plays them out.
// The default base is the climber that gambles on a call that wins 6 times
// in 11 or more, the strongest rule-played policy measured.
struct LookaheadSettings {
  static constexpr int kDefaultRollouts = 8;
  static constexpr int kMostRollouts = 4096;
  static constexpr PolicyChoice DefaultBase() {
    PlayRules rules = kClimberRules;
    rules.odds = 6;
    return PolicyChoice{Policy::Climber, rules};
  }
  int rollouts = kDefaultRollouts;
  PolicyChoice base = DefaultBase();
  bool operator==(const LookaheadSettings&) const = default;
};

// The policies that may play a lookahead's rollouts: every one but the
// lookahead itself.
bool CanPlayRollouts(Policy policy);

// A policy's name with the settings it plays by, for a report's heading:
// "lookahead (rollouts 8, base climber+odds=6)", or the choice's name alone.
std::string PolicyLabel(const PolicyChoice& choice, const LookaheadSettings& settings);

// The player of a policy, the lookahead with these settings.
std::unique_ptr<Player> MakePlayer(const PolicyChoice& choice, std::uint64_t seed,
                                   const LookaheadSettings& settings);

// One choice of a decision: an operation pressed, a set of reels held before
// Start (a bit per reel, reel 1 lowest), a repeat offer answered by pressing
// Start while the answer shows, or whatever the base policy would press.
struct Choice {
  enum class Kind : std::uint8_t { Press, Hold, Answer, AsBase };
  Kind kind = Kind::Press;
  Operation op = Operation::SpinReels;
  std::uint8_t held = 0;
  bool yes = false;
  bool operator==(const Choice&) const = default;
};

// The choices of the decision the machine waits for; none where it waits
// for no choice.
struct Choices {
  static constexpr std::size_t kMost = 8;
  std::array<Choice, kMost> list{};
  std::size_t count = 0;
  void Add(const Choice& c) {
    if (count < kMost) list[count++] = c;
  }
  std::span<const Choice> view() const { return {list.data(), count}; }
};
Choices DecisionChoices(const Game& game);

// Ranks the choices of a decision: a higher score is a better choice.
class ChoiceScorer {
 public:
  virtual ~ChoiceScorer() = default;
  // scores has a place for each choice.
  virtual void Score(Game& game, std::span<const Choice> choices, std::span<double> scores) = 0;
};

// What the rollouts cost and how often they were sure of their pick.
struct LookaheadStats {
  std::uint64_t decisions = 0;  // decisions with two or more choices
  // ...of which the chosen choice's interval (95 %, paired over the
  // rollouts) lies wholly above the next best's.
  std::uint64_t separated = 0;
  // ...of which a choice overruled the base policy's own play.
  std::uint64_t overruled = 0;
  std::uint64_t rollouts = 0;
  std::uint64_t rolloutFrames = 0;
};

// Scores each choice by the mean final bank of its rollouts. When the
// choices include the base policy's own play, a choice scores above it only
// when its lead over it, paired rollout by rollout, is sure (its 95 %
// interval lies above 0): a few lucky rollouts do not overrule the base's
// rules.
class RolloutScorer final : public ChoiceScorer {
 public:
  RolloutScorer(std::uint64_t seed, const LookaheadSettings& settings);
  void Score(Game& game, std::span<const Choice> choices, std::span<double> scores) override;
  const LookaheadStats& stats() const { return stats_; }

 private:
  double Rollout(const Choice& choice, std::uint64_t seed, float frameSeconds);
  void CountSeparation(std::span<const double> means, std::size_t choices);
  double PairedLowerBound(std::size_t choice, std::size_t against) const;

  LookaheadSettings settings_;
  Pcg32 seeds_;                // the rollouts' seeds, a stream apart from the game's
  Pcg32Random rolloutRandom_;  // the copy's random source, reseeded for each rollout
  QuietMachine copy_;
  std::string snapshot_;
  StagedSnapshot staged_;
  std::string reason_;
  std::vector<std::uint64_t> rolloutSeeds_;
  std::vector<double> banks_;  // choice by choice, rollout by rollout
  LookaheadStats stats_;
};

// Presses choice on the game: the operation, the holds then Start, or, for
// an answer, Start once the answer shows (in a copy, running frames of
// frameSeconds until it does). Returns the frames it ran.
long long PressChoice(Game& game, const Choice& choice, float frameSeconds);

class LookaheadPlayer final : public Player {
 public:
  // The base policy's player for the presses that are not choices; the
  // scorer ranks the choices.
  LookaheadPlayer(std::uint64_t seed, const PolicyChoice& base, std::unique_ptr<ChoiceScorer> scorer);
  void BeforeFrame(Game& game) override;

 private:
  static constexpr int kFastest = 15, kSlowest = 30;
  int Reaction() { return rng_.Range(kFastest, kSlowest + 1); }
  Choice Best(Game& game, Choices choices);

  Pcg32 rng_;
  std::unique_ptr<Player> base_;
  std::unique_ptr<ChoiceScorer> scorer_;
  std::array<double, Choices::kMost> scores_{};
  GameState watched_ = GameState::StartScreen;
  int wait_ = 0;
  std::optional<bool> answer_;  // the repeat answer waited for
  bool deferred_ = false;       // the base policy plays the decision under way
};

// The lookahead with rollouts: the policy's player.
std::unique_ptr<Player> MakeLookaheadPlayer(std::uint64_t seed, const LookaheadSettings& settings);
// The same, with its scorer kept where the caller can read its figures.
std::unique_ptr<Player> MakeLookaheadPlayer(std::uint64_t seed, const LookaheadSettings& settings,
                                            const RolloutScorer*& scorer);

}  // namespace ft::script
