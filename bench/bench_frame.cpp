// One whole frame (the three frame steps and the waiting routines) in the
// machine's busiest steady states. Each state is set up so that it lasts for
// the whole run: a frame that left it would time something else.

#include <benchmark/benchmark.h>

#include "game/game.h"
#include "platform/headless.h"

namespace {

// Long enough that no benchmark run reaches the end of a spin or a count-up.
constexpr float kEndlessSpin = 1e9f;
constexpr int kEndlessCountUp = 1'000'000'000;
// The headless game's frame.
constexpr float kFrameSeconds = 0.02f;

struct Machine {
  Machine() : game(platform.View()) { game.Start(); }
  ft::HeadlessPlatform platform;
  ft::Game game;
};

// Recorded sounds are dropped now and then so the record never grows into a
// reallocation inside the timed loop.
void DropRecordedSounds(Machine& m, std::size_t frame) {
  if ((frame & 1023u) == 0) m.platform.audio.ClearPlayed();
}

void RunFrames(benchmark::State& state, Machine& m, ft::GameState expected) {
  std::size_t frame = 0;
  for (auto _ : state) {
    m.game.Frame(kFrameSeconds);
    DropRecordedSounds(m, ++frame);
  }
  if (m.game.shared.gameState != expected) {
    state.SkipWithError("the machine left the state being timed");
  }
}

void BM_FrameSpinning(benchmark::State& state) {
  Machine m;
  m.game.Invoke(ft::Operation::SpinReels);
  m.game.reel.spinLength1 = m.game.reel.spinLength2 = m.game.reel.spinLength3 = kEndlessSpin;
  RunFrames(state, m, ft::GameState::Spinning);
}
BENCHMARK(BM_FrameSpinning);

void BM_FrameIdle(benchmark::State& state) {
  Machine m;
  m.game.shared.gameState = ft::GameState::Idle;
  RunFrames(state, m, ft::GameState::Idle);
}
BENCHMARK(BM_FrameIdle);

void BM_FrameAddToBank(benchmark::State& state) {
  Machine m;
  m.game.shared.gameState = ft::GameState::AddToBank;
  m.game.reel.addToBank = kEndlessCountUp;
  RunFrames(state, m, ft::GameState::AddToBank);
}
BENCHMARK(BM_FrameAddToBank);

// The nudge trail on offer with the best-win advice showing: the analysis of
// every symbol runs in each of these frames. The offer-message clock is held
// at the advice so the cycle never moves on.
void BM_FrameTrail3BestWin(benchmark::State& state) {
  Machine m;
  ft::SharedState& s = m.game.shared;
  s.gameState = ft::GameState::Trail3;
  s.trailPosition = 3;
  s.trail3 = 9;
  m.game.Frame(kFrameSeconds);  // the offer's first frame deals the exchanges
  std::size_t frame = 0;
  for (auto _ : state) {
    m.game.reel.SetBestNudgeWinText();
    m.game.Frame(kFrameSeconds);
    DropRecordedSounds(m, ++frame);
  }
  if (s.gameState != ft::GameState::Trail3 || m.game.reel.featureText != 3) {
    state.SkipWithError("the advice was not showing");
  }
}
BENCHMARK(BM_FrameTrail3BestWin);

// The jackpot animation: the board relights every lamp twice a frame.
void BM_FrameJackpotAnim(benchmark::State& state) {
  Machine m;
  ft::SharedState& s = m.game.shared;
  s.gameState = ft::GameState::JackpotAnim;
  std::size_t frame = 0;
  for (auto _ : state) {
    s.jackpotTimer = 0;  // keep the animation from paying out and ending
    m.game.Frame(kFrameSeconds);
    DropRecordedSounds(m, ++frame);
  }
  if (s.gameState != ft::GameState::JackpotAnim) state.SkipWithError("the animation ended");
}
BENCHMARK(BM_FrameJackpotAnim);

}  // namespace
