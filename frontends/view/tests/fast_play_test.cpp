// Fast play: the same game steps, shown faster. A game played with the same
// presses at the same game steps ends the same whether fast play is on or
// off, takes far fewer display frames with it on, and the states where the
// player's timing counts keep their pace.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontends/view/fixed_step.h"
#include "frontends/view/state_table.h"
#include "game/snapshot.h"
#include "players/headless_game.h"
#include "players/player.h"

namespace ft::view {
namespace {

constexpr double kDisplayFrame = 1.0 / 60;

struct Played {
  std::string snapshot;
  long long steps = 0;
  long long displayFrames = 0;
  long long pacedSteps = 0;
};

// One whole game from a seed on a 60 Hz display, the demo player pressing
// before the game steps it chooses, as a front end's loop runs it.
Played PlayAGame(bool fastPlay, std::uint64_t seed) {
  script::HeadlessGame run(seed);
  script::DemoPlayer player;
  FixedStep clock;
  Played p;
  bool started = false, over = false;
  while (!over && p.displayFrames < 1'000'000) {
    ++p.displayFrames;
    clock.Run(
        kDisplayFrame, [&] { return StepSpeed(run.game, fastPlay); },
        [&] {
          // The game ends at the step that reaches game over, whatever the
          // display frame still has time for.
          if (over) return;
          if (TraitsOf(run.game.shared.gameState).paced) ++p.pacedSteps;
          player.BeforeFrame(run.game);
          run.game.Frame(static_cast<float>(FixedStep::kStep));
          ++p.steps;
          const GameState now = run.game.shared.gameState;
          started = started || now != GameState::StartScreen;
          over = started && now == GameState::GameOver;
        });
  }
  p.snapshot = WriteSnapshot(run.game);
  return p;
}

TEST(FastPlay, TheSamePressesAtTheSameStepsEndTheSameGameInFewerFrames) {
  for (const std::uint64_t seed : {3u, 11u, 2024u}) {
    const Played normal = PlayAGame(false, seed);
    const Played fast = PlayAGame(true, seed);
    ASSERT_LT(normal.displayFrames, 1'000'000) << "seed " << seed << ": the game never ended";
    EXPECT_EQ(fast.steps, normal.steps) << "seed " << seed;
    EXPECT_TRUE(fast.snapshot == normal.snapshot) << "seed " << seed << ": the games differ";
    EXPECT_EQ(normal.displayFrames, normal.steps) << "seed " << seed << ": one step a display frame";
    EXPECT_LE(static_cast<double>(fast.displayFrames), 0.6 * static_cast<double>(normal.displayFrames))
        << "seed " << seed;
    // Every paced step took a display frame of its own.
    EXPECT_GE(fast.displayFrames, fast.pacedSteps + (fast.steps - fast.pacedSteps) / 2) << "seed " << seed;
  }
}

// The stops, picks and answers the player times keep the pace they were
// written for; every other state runs at twice it.
TEST(FastPlay, PacedStatesKeepTheirPace) {
  script::HeadlessGame run;
  struct Case {
    GameState state;
    double speed;
  };
  std::set<GameState> paced;
  for (const Case c :
       {Case{GameState::Spinning, kFastPlaySpeed}, Case{GameState::AddToBank, kFastPlaySpeed},
        Case{GameState::Bonus, 1}, Case{GameState::BigShot, 1}, Case{GameState::CashFlash, 1},
        Case{GameState::StoppaFruit, 1}, Case{GameState::SkillShot, 1}, Case{GameState::SuperHold, 1},
        Case{GameState::ReelSkill, 1}, Case{GameState::Shockwave, 1}, Case{GameState::Vortane, 1},
        Case{GameState::JackpotRepeat, 1}, Case{GameState::ShockwaveRepeat, 1},
        Case{GameState::VortaneRepeat, 1}, Case{GameState::WinSeriesRepeat, 1}}) {
    run.game.shared.gameState = c.state;
    EXPECT_EQ(StepSpeed(run.game, true), c.speed) << StateName(c.state);
    EXPECT_EQ(StepSpeed(run.game, false), 1) << StateName(c.state);
    if (c.speed == 1) paced.insert(c.state);
  }
  // No other state keeps its pace.
  for (int i = 0; i < kGameStateCount; ++i) {
    const auto state = static_cast<GameState>(i);
    run.game.shared.gameState = state;
    if (paced.count(state) == 0) {
      EXPECT_EQ(StepSpeed(run.game, true), kFastPlaySpeed) << StateName(state);
    }
  }
}

struct Pacing {
  const char* what;
  double speed;
  double frameSeconds;
  int frames;
  int expectedSteps;
};

// Real time buys steps at the speed asked for each one.
TEST(FixedStepSpeed, BuysStepsAtTheSpeedAskedForEach) {
  for (const Pacing& c : {Pacing{"twice as fast on 60 Hz", 2, 1.0 / 60, 600, 1200},
                          Pacing{"twice as fast on 120 Hz", 2, 1.0 / 120, 1200, 1200},
                          Pacing{"twice as fast on 30 Hz", 2, 1.0 / 30, 300, 1200},
                          Pacing{"four times as fast on 60 Hz", 4, 1.0 / 60, 600, 2400},
                          Pacing{"a speed under 1 is 1", 0.5, 1.0 / 60, 600, 600}}) {
    FixedStep clock;
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      steps += clock.Run(
          c.frameSeconds, [&] { return c.speed; }, [] {});
    }
    EXPECT_EQ(steps, c.expectedSteps) << c.what;
  }
}

TEST(FixedStepSpeed, TheSpeedIsAskedAgainBeforeEveryStep) {
  FixedStep clock;
  // The first step enters a state that keeps its pace: the frame's time
  // then pays for one more fast step's worth only.
  int ran = 0;
  const int steps = clock.Run(
      2.0 / 60, [&] { return ran < 2 ? 2.0 : 1.0; }, [&] { ++ran; });
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(ran, 3);
  EXPECT_LT(clock.held(), FixedStep::kStep);
}

TEST(FixedStepSpeed, AStallPaysOnlyAFewStepsWorthAtAnySpeed) {
  FixedStep clock;
  EXPECT_EQ(clock.Run(
                2.0, [] { return 2.0; }, [] {}),
            2 * FixedStep::kMaxSteps);
  EXPECT_LT(clock.held(), FixedStep::kStep);
  EXPECT_EQ(clock.Run(
                1.0 / 60, [] { return 2.0; }, [] {}),
            2);
}

}  // namespace
}  // namespace ft::view
