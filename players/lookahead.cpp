#include "players/lookahead.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ft::script {

namespace {

using S = GameState;

// The streams of the lookahead's own draws: its reaction times and the
// rollouts' seeds, apart from each other and from the game's.
constexpr std::uint64_t kReactionStream = 0x100c;
constexpr std::uint64_t kSeedStream = 0x100d;

// A rollout still running after this many frames has a base policy stuck
// somewhere; its bank so far is what it scores.
constexpr long long kRolloutFrameBound = 1'000'000;
// A repeat answer flickers every few frames; one that has not shown in this
// many has gone with the offer.
constexpr long long kAnswerFrameBound = 600;

// The two-sided 95 % point of the normal distribution.
constexpr double kZ95 = 1.959963984540054;

// The frame length the game has been running at, for its copies.
float FrameSecondsOf(const Game& game) { return game.time.seconds > 0 ? game.time.seconds : 1.0f / 60; }

void AddPressesThatAct(const Game& game, Choices& choices, std::initializer_list<Operation> ops) {
  for (Operation op : ops) {
    if (game.WouldAct(op)) choices.Add(Choice{Choice::Kind::Press, op});
  }
}

void AddReelPresses(const Game& game, Choices& choices) {
  AddPressesThatAct(game, choices, {NudgeReelOperation(1), NudgeReelOperation(2), NudgeReelOperation(3)});
}

// On an offer: collect, either gamble, a step while one is in hand, and any
// exchange lit at the offered step.
void AddOfferChoices(const Game& game, Choices& choices) {
  AddPressesThatAct(game, choices,
                    {Operation::CollectTrail, Operation::GambleHi, Operation::GambleLo, Operation::StepHiLo});
  for (int number = 1; number <= 20; ++number) {
    if (game.WouldAct(SwapTrailOperation(number)))
      choices.Add(Choice{Choice::Kind::Press, SwapTrailOperation(number)});
  }
}

// Hold nothing or any two reels. Holding one reel gained nothing measurable
// (the same 300 games ended 2 pounds lower without it, well inside their
// interval) for three more choices to play out at every hold offer, and
// holding all three spins nothing.
void AddHoldChoices(Choices& choices) {
  for (std::uint8_t held : {0b000, 0b011, 0b101, 0b110})
    choices.Add(Choice{Choice::Kind::Hold, Operation::SpinReels, held});
}

bool IsRepeatOffer(GameState s) {
  return In(s, S::JackpotRepeat, S::ShockwaveRepeat, S::VortaneRepeat, S::WinSeriesRepeat);
}

}  // namespace

bool CanPlayRollouts(Policy policy) { return policy != Policy::Lookahead; }

std::string PolicyLabel(const PolicyChoice& choice, const LookaheadSettings& settings) {
  std::string label = ChoiceName(choice);
  if (choice.policy != Policy::Lookahead) return label;
  return label + " (rollouts " + std::to_string(settings.rollouts) + ", base " + ChoiceName(settings.base) +
         ")";
}

std::unique_ptr<Player> MakePlayer(const PolicyChoice& choice, std::uint64_t seed,
                                   const LookaheadSettings& settings) {
  if (choice.policy == Policy::Lookahead) return MakeLookaheadPlayer(seed, settings);
  return MakePlayer(choice, seed);
}

Choices DecisionChoices(const Game& game) {
  Choices choices;
  const GameState s = game.shared.gameState;
  if (s == S::IdleHold) {
    AddHoldChoices(choices);
  } else if (In(s, S::Trail1, S::Trail2, S::Trail3)) {
    AddOfferChoices(game, choices);
  } else if (In(s, S::Nudges, S::HiddenCash, S::PickATrail, S::SkillShotChoose)) {
    AddReelPresses(game, choices);
  } else if (s == S::PickAWinChoose) {
    AddPressesThatAct(game, choices, {Operation::TakePickAWin, Operation::PickAWinSpinAgain});
  } else if (IsRepeatOffer(s)) {
    choices.Add(Choice{Choice::Kind::Answer, Operation::SpinReels, 0, true});
    choices.Add(Choice{Choice::Kind::Answer, Operation::SpinReels, 0, false});
  }
  return choices;
}

long long PressChoice(Game& game, const Choice& choice, float frameSeconds) {
  switch (choice.kind) {
    case Choice::Kind::Press:
      game.Invoke(choice.op);
      return 0;
    case Choice::Kind::Hold:
      for (int reel = 1; reel <= 3; ++reel) {
        if ((choice.held >> (reel - 1)) & 1u) game.Invoke(NudgeReelOperation(reel));
      }
      game.Invoke(Operation::SpinReels);
      return 0;
    case Choice::Kind::AsBase:
      return 0;
    case Choice::Kind::Answer:
      break;
  }
  const GameState offer = game.shared.gameState;
  long long frames = 0;
  while (game.reel.repeatYes != choice.yes && game.shared.gameState == offer && frames < kAnswerFrameBound) {
    game.Frame(frameSeconds);
    ++frames;
  }
  if (game.shared.gameState == offer) game.Invoke(Operation::SpinReels);
  return frames;
}

RolloutScorer::RolloutScorer(std::uint64_t seed, const LookaheadSettings& settings)
    : settings_(settings), seeds_(seed, kSeedStream), copy_(rolloutRandom_) {
  if (settings_.rollouts < 1) settings_.rollouts = 1;
  if (!CanPlayRollouts(settings_.base.policy)) settings_.base = LookaheadSettings::DefaultBase();
  rolloutSeeds_.resize(static_cast<std::size_t>(settings_.rollouts));
  banks_.resize(Choices::kMost * rolloutSeeds_.size());
}

double RolloutScorer::Rollout(const Choice& choice, std::uint64_t seed, float frameSeconds) {
  Game& game = copy_.game;
  ApplySnapshot(staged_, game);
  rolloutRandom_ = Pcg32Random(seed);
  game.RedrawUnshownValues();
  long long frames = PressChoice(game, choice, frameSeconds);
  const std::unique_ptr<Player> base = MakePlayer(settings_.base, seed);
  frames += PlayUntilWith(
                game, *base, PlayGoal{GameState::GameOver, kRolloutFrameBound},
                [&] { game.Frame(frameSeconds); }, [](long long) { return true; })
                .frames;
  stats_.rollouts += 1;
  stats_.rolloutFrames += static_cast<std::uint64_t>(frames);
  return game.shared.bank;
}

void RolloutScorer::Score(Game& game, std::span<const Choice> choices, std::span<double> scores) {
  WriteSnapshot(game, snapshot_, false);
  if (!StageSnapshot(snapshot_, copy_.game, staged_, reason_)) {
    // A game this build cannot copy cannot be looked ahead in: every choice
    // scores alike and the first is taken.
    for (double& s : scores) s = 0;
    return;
  }
  for (std::uint64_t& s : rolloutSeeds_)
    s = (static_cast<std::uint64_t>(seeds_.Next()) << 32) | seeds_.Next();
  const float frameSeconds = FrameSecondsOf(game);
  const std::size_t r = rolloutSeeds_.size();
  for (std::size_t c = 0; c < choices.size(); ++c) {
    double sum = 0;
    for (std::size_t i = 0; i < r; ++i) {
      banks_[c * r + i] = Rollout(choices[c], rolloutSeeds_[i], frameSeconds);
      sum += banks_[c * r + i];
    }
    scores[c] = sum / static_cast<double>(r);
  }
  CountSeparation(scores, choices.size());
  const auto asBase = std::find_if(choices.begin(), choices.end(),
                                   [](const Choice& c) { return c.kind == Choice::Kind::AsBase; });
  if (asBase == choices.end()) return;
  const auto a = static_cast<std::size_t>(asBase - choices.begin());
  bool overruled = false;
  for (std::size_t c = 0; c < choices.size(); ++c) {
    if (c == a) continue;
    if (PairedLowerBound(c, a) > 0) {
      overruled = true;
    } else {
      scores[c] = -std::numeric_limits<double>::infinity();
    }
  }
  if (overruled) stats_.overruled += 1;
}

// The lower end of the 95 % interval of choice's lead over against, paired
// over the rollouts (none with a single rollout).
double RolloutScorer::PairedLowerBound(std::size_t choice, std::size_t against) const {
  const std::size_t r = rolloutSeeds_.size();
  if (r < 2) return -std::numeric_limits<double>::infinity();
  double sum = 0;
  for (std::size_t i = 0; i < r; ++i) sum += banks_[choice * r + i] - banks_[against * r + i];
  const double lead = sum / static_cast<double>(r);
  double squares = 0;
  for (std::size_t i = 0; i < r; ++i) {
    const double d = banks_[choice * r + i] - banks_[against * r + i] - lead;
    squares += d * d;
  }
  return lead - kZ95 * std::sqrt(squares / static_cast<double>(r - 1) / static_cast<double>(r));
}

// Whether the best choice's lead over the next best, paired rollout by
// rollout, has a 95 % interval above zero.
void RolloutScorer::CountSeparation(std::span<const double> means, std::size_t choices) {
  if (choices < 2) return;
  std::size_t best = 0, next = 1;
  if (means[next] > means[best]) std::swap(best, next);
  for (std::size_t c = 2; c < choices; ++c) {
    if (means[c] > means[best]) {
      next = best;
      best = c;
    } else if (means[c] > means[next]) {
      next = c;
    }
  }
  stats_.decisions += 1;
  if (PairedLowerBound(best, next) > 0) stats_.separated += 1;
}

LookaheadPlayer::LookaheadPlayer(std::uint64_t seed, const PolicyChoice& base,
                                 std::unique_ptr<ChoiceScorer> scorer)
    : rng_(seed, kReactionStream),
      base_(MakePlayer(CanPlayRollouts(base.policy) ? base : LookaheadSettings::DefaultBase(), seed)),
      scorer_(std::move(scorer)) {}

// The base policy's own play is one more choice, listed last, so that it is
// kept on a tie.
Choice LookaheadPlayer::Best(Game& game, Choices choices) {
  if (choices.count == 1) return choices.list[0];
  choices.Add(Choice{Choice::Kind::AsBase});
  const std::span<double> scores(scores_.data(), choices.count);
  scorer_->Score(game, choices.view(), scores);
  std::size_t best = choices.count - 1;
  for (std::size_t c = 0; c < choices.count; ++c) {
    if (scores[c] > scores[best]) best = c;
  }
  return choices.list[best];
}

void LookaheadPlayer::BeforeFrame(Game& game) {
  const GameState now = game.shared.gameState;
  if (now != watched_) {
    watched_ = now;
    wait_ = Reaction();
    answer_.reset();
    deferred_ = false;
  }
  if (deferred_) {
    base_->BeforeFrame(game);
    return;
  }
  if (answer_) {
    if (game.reel.repeatYes == *answer_) {
      game.Invoke(Operation::SpinReels);
      answer_.reset();
      wait_ = Reaction();
    }
    return;
  }
  const Choices choices = DecisionChoices(game);
  if (choices.count == 0) {
    base_->BeforeFrame(game);
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  const Choice best = Best(game, choices);
  if (best.kind == Choice::Kind::AsBase) {
    deferred_ = true;
    base_->BeforeFrame(game);
    return;
  }
  if (best.kind == Choice::Kind::Answer) {
    answer_ = best.yes;
    BeforeFrame(game);
    return;
  }
  PressChoice(game, best, FrameSecondsOf(game));
  wait_ = Reaction();
}

std::unique_ptr<Player> MakeLookaheadPlayer(std::uint64_t seed, const LookaheadSettings& settings) {
  return std::make_unique<LookaheadPlayer>(seed, settings.base,
                                           std::make_unique<RolloutScorer>(seed, settings));
}

std::unique_ptr<Player> MakeLookaheadPlayer(std::uint64_t seed, const LookaheadSettings& settings,
                                            const RolloutScorer*& scorer) {
  auto rollouts = std::make_unique<RolloutScorer>(seed, settings);
  scorer = rollouts.get();
  return std::make_unique<LookaheadPlayer>(seed, settings.base, std::move(rollouts));
}

}  // namespace ft::script
