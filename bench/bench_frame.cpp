// One whole frame (the three frame steps and the waiting routines) in the
// machine's busiest steady states. Each state is set up so that it lasts for
// the whole run: a frame that left it would time something else.

#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "shell/game.h"

namespace {

// Long enough that no benchmark run reaches the end of a spin or a count-up.
constexpr float kEndlessSpin = 1e9f;
constexpr int kEndlessCountUp = 1'000'000'000;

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
    m.game.Frame();
    DropRecordedSounds(m, ++frame);
  }
  if (m.game.shared.gameState != expected) {
    state.SkipWithError("the machine left the state being timed");
  }
}

void BM_FrameSpinning(benchmark::State& state) {
  Machine m;
  m.game.Invoke("SpinReels");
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

}  // namespace
