// Whole games a second: one game after another on one thread under each
// policy, and whole runs of the simulator on 1 to all of the machine's cores.
// Every rule runs as in play; games_per_s_per_core is the figure to compare
// across thread counts (its fall from 1 thread to n is the loss of scaling).

#include <benchmark/benchmark.h>

#include <thread>

#include "tools/sim/simulator.h"

namespace {

using ft::script::Policy;

void BM_WholeGame(benchmark::State& state) {
  const auto policy = static_cast<Policy>(state.range(0));
  std::uint64_t game = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const ft::sim::GameResult r = ft::sim::PlayGame(policy, ft::sim::GameSeed(1, game++));
    frames += r.frames;
    benchmark::DoNotOptimize(r.finalBank);
  }
  state.SetLabel(std::string(ft::script::InfoOf(policy).name));
  state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(game), benchmark::Counter::kIsRate);
  state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(game);
}
BENCHMARK(BM_WholeGame)
    ->Arg(static_cast<int>(Policy::Sensible))
    ->Arg(static_cast<int>(Policy::Cautious))
    ->Arg(static_cast<int>(Policy::Random))
    ->Unit(benchmark::kMicrosecond);

// A run of 400 games a thread under the sensible policy.
void BM_SensibleRun(benchmark::State& state) {
  const auto jobs = static_cast<unsigned>(state.range(0));
  ft::sim::SimOptions o;
  o.spec.policy = Policy::Sensible;
  o.spec.games = 400ULL * jobs;
  o.jobs = jobs;
  std::uint64_t games = 0;
  for (auto _ : state) {
    const ft::sim::RunTotals run = ft::sim::Simulate(o);
    games += run.totals.games;
    o.spec.seed += 1;
  }
  state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
  state.counters["games_per_s_per_core"] =
      benchmark::Counter(static_cast<double>(games) / jobs, benchmark::Counter::kIsRate);
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int jobs = 1; jobs < cores; jobs *= 2) b->Arg(jobs);
  b->Arg(cores);
}
BENCHMARK(BM_SensibleRun)->Apply(ThreadCounts)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
