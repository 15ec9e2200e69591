// Whole games a second: one game after another on one thread under each
// policy, and whole runs of the simulator on 1 to all of the machine's cores.
// Every rule runs as in play. games_per_s_per_core (wall clock) compares the
// thread counts: its fall from 1 thread to n is the loss of scaling, and on a
// busy machine the others' share of the cores; games_per_cpu_s is the speed
// of one core whatever else runs.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <thread>

#include "platform/pcg32.h"
#include "players/lookahead.h"
#include "players/quiet_machine.h"
#include "tools/sim/json.h"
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
void EveryPolicy(benchmark::internal::Benchmark* b) {
  for (const ft::script::PolicyInfo& p : ft::script::kPolicies) b->Arg(static_cast<int>(p.policy));
}
BENCHMARK(BM_WholeGame)->Apply(EveryPolicy)->Unit(benchmark::kMicrosecond);

// The CPU seconds the whole process has used: on a machine shared with other
// work, games per CPU second is the figure per core that the others' load
// does not change.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The lookahead at R rollouts a choice with a base policy, one game after
// another on one thread: games and rollout frames per CPU second, and how
// often the best choice's paired interval lay wholly above the next best's
// (separated_share) and how often a choice overruled the base policy's own
// play (overruled_share).
void BM_Lookahead(benchmark::State& state) {
  ft::script::LookaheadSettings settings;
  settings.rollouts = static_cast<int>(state.range(0));
  // range(1): the base, the default's (-1) or a preset's own rules.
  if (state.range(1) >= 0) settings.base = static_cast<Policy>(state.range(1));
  std::uint64_t game = 0, frames = 0;
  ft::script::LookaheadStats stats;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    const std::uint64_t seed = ft::sim::GameSeed(1, game++);
    ft::Pcg32Random random(seed);
    ft::script::QuietMachine machine(random);
    const ft::script::RolloutScorer* scorer = nullptr;
    const std::unique_ptr<ft::script::Player> player =
        ft::script::MakeLookaheadPlayer(seed, settings, scorer);
    frames += static_cast<std::uint64_t>(
        ft::script::PlayUntilWith(
            machine.game, *player, ft::script::PlayGoal{ft::GameState::GameOver, ft::sim::kFrameBound},
            [&] { machine.game.Frame(ft::sim::kFrameSeconds); }, [](long long) { return true; })
            .frames);
    benchmark::DoNotOptimize(machine.game.shared.bank);
    const ft::script::LookaheadStats& s = scorer->stats();
    stats.decisions += s.decisions;
    stats.separated += s.separated;
    stats.overruled += s.overruled;
    stats.rollouts += s.rollouts;
    stats.rolloutFrames += s.rolloutFrames;
  }
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  const auto games = static_cast<double>(game);
  state.SetLabel("rollouts " + std::to_string(settings.rollouts) + ", base " +
                 ft::script::ChoiceName(settings.base));
  state.counters["games_per_cpu_s"] = games / cpu;
  state.counters["rollout_frames_per_cpu_s"] = static_cast<double>(stats.rolloutFrames) / cpu;
  state.counters["rollouts_per_game"] = static_cast<double>(stats.rollouts) / games;
  state.counters["decisions_per_game"] = static_cast<double>(stats.decisions) / games;
  state.counters["separated_share"] =
      stats.decisions == 0 ? 0 : static_cast<double>(stats.separated) / static_cast<double>(stats.decisions);
  state.counters["overruled_share"] =
      stats.decisions == 0 ? 0 : static_cast<double>(stats.overruled) / static_cast<double>(stats.decisions);
  state.counters["frames_per_game"] = static_cast<double>(frames) / games;
}
// The same games for every row, enough of them that a few long ones do not
// make the figure: the defaults over the first 150 games, the others over 60.
BENCHMARK(BM_Lookahead)
    ->Args({ft::script::LookaheadSettings{}.rollouts, -1})
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookahead)
    ->Args({4, -1})
    ->Args({16, -1})
    ->Args({8, static_cast<int>(Policy::Climber)})
    ->Args({8, static_cast<int>(Policy::Sensible)})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// A run of 400 games a thread under the sensible policy.
void BM_SensibleRun(benchmark::State& state) {
  const auto jobs = static_cast<unsigned>(state.range(0));
  ft::sim::SimOptions o;
  o.spec.policy = Policy::Sensible;
  o.spec.games = 400ULL * jobs;
  o.jobs = jobs;
  std::uint64_t games = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    const ft::sim::RunTotals run = ft::sim::Simulate(o);
    games += run.totals.games;
    o.spec.seed += 1;
  }
  state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
  state.counters["games_per_s_per_core"] =
      benchmark::Counter(static_cast<double>(games) / jobs, benchmark::Counter::kIsRate);
  state.counters["games_per_cpu_s"] = static_cast<double>(games) / (ProcessCpuSeconds() - cpuBefore);
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int jobs = 1; jobs < cores; jobs *= 2) b->Arg(jobs);
  b->Arg(cores);
}
BENCHMARK(BM_SensibleRun)->Apply(ThreadCounts)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reading a run file's JSON whose objects hold many members: the time grows
// with the text, not with the square of the members.
void BM_ReadManyMembers(benchmark::State& state) {
  std::string text = "{";
  for (int i = 0; i < state.range(0); ++i) text += "\"member" + std::to_string(i) + "\": [1, 2, 3],\n";
  text += "\"last\": 0}";
  for (auto _ : state) benchmark::DoNotOptimize(ft::sim::ParseJson(text).value);
  state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) * 1e-6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadManyMembers)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
