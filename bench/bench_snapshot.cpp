// Taking and reading a snapshot of a game in the middle of a spin, and the
// snapshot's size (the "bytes" counter).

#include <benchmark/benchmark.h>

#include <string>

#include "game/game.h"
#include "game/snapshot.h"
#include "platform/headless.h"

namespace {

struct SpinningMachine {
  SpinningMachine() : game(platform.View()) {
    game.Start();
    game.Invoke(ft::Operation::SpinReels);
    for (int i = 0; i < 20; ++i) game.Frame(0.02f);
  }
  ft::HeadlessPlatform platform;
  ft::Game game;
};

void BM_SnapshotWrite(benchmark::State& state) {
  SpinningMachine m;
  std::string text;
  for (auto _ : state) {
    ft::WriteSnapshot(m.game, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SnapshotWrite);

void BM_SnapshotRead(benchmark::State& state) {
  SpinningMachine source, target;
  const std::string text = ft::WriteSnapshot(source.game);
  std::string reason;
  for (auto _ : state) {
    if (!ft::ReadSnapshot(text, target.game, reason)) state.SkipWithError(reason.c_str());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SnapshotRead);

}  // namespace
