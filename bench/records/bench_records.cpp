// Game records: how large a game's record is under each player (mean and
// largest over 10,000 games each), how many records `replay --check` checks
// a second, and what recording costs the simulator, its games per CPU second
// with the recorder off and on side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/game_record.h"
#include "platform/pcg32.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "tools/sim/simulator.h"

namespace {

using ft::script::Policy;

constexpr int kSizeGames = 10'000;
// Four threads, so that the figures come back in minutes on a shared machine.
constexpr unsigned kSizeThreads = 4;

// The players: the simulator's three policies at its 1/60 s step, and the
// demo and restless players of the headless game.
enum class Seat { Random, Sensible, Cautious, Demo, Restless };
constexpr const char* kSeatNames[] = {"random", "sensible", "cautious", "demo", "restless"};

std::string RecordOf(Seat seat, std::uint64_t seed) {
  switch (seat) {
    case Seat::Random:
      return ft::sim::RecordedGame(Policy::Random, seed);
    case Seat::Sensible:
      return ft::sim::RecordedGame(Policy::Sensible, seed);
    case Seat::Cautious:
      return ft::sim::RecordedGame(Policy::Cautious, seed);
    case Seat::Demo: {
      ft::script::HeadlessGame machine(seed);
      ft::script::PlayDemo(machine.game, ft::script::kHeadlessFrameSeconds);
      return std::string(machine.game.recorder.Finished());
    }
    case Seat::Restless: {
      ft::script::HeadlessGame machine(seed);
      ft::Pcg32Random choices(seed, ft::script::kPlayerStream);
      ft::script::RestlessPlayer player(choices);
      const float dt = player.FrameLength();
      ft::script::PlayUntil(machine.game, player, ft::script::PlayGoal{}, [&] { machine.game.Frame(dt); });
      return std::string(machine.game.recorder.Finished());
    }
  }
  return {};
}

// Sizes over kSizeGames games on kSizeThreads threads; the figure is the counters, the
// time is only how long it took.
void BM_RecordSize(benchmark::State& state) {
  const auto seat = static_cast<Seat>(state.range(0));
  std::vector<std::size_t> sizes(kSizeGames);
  for (auto _ : state) {
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kSizeThreads; ++t) {
      threads.emplace_back([&] {
        for (int i = next++; i < kSizeGames; i = next++)
          sizes[static_cast<std::size_t>(i)] =
              RecordOf(seat, ft::sim::GameSeed(1, static_cast<std::uint64_t>(i))).size();
      });
    }
    for (std::thread& t : threads) t.join();
  }
  double total = 0;
  for (std::size_t s : sizes) total += static_cast<double>(s);
  state.SetLabel(kSeatNames[state.range(0)]);
  state.counters["games"] = kSizeGames;
  state.counters["mean_bytes"] = total / kSizeGames;
  state.counters["largest_bytes"] = static_cast<double>(*std::max_element(sizes.begin(), sizes.end()));
  state.counters["unfinished"] = static_cast<double>(std::count(sizes.begin(), sizes.end(), 0u));
}
BENCHMARK(BM_RecordSize)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// What `replay --check` does per record: read it, put its start state into a
// fresh headless game, play it and compare.
void BM_ReplayCheck(benchmark::State& state) {
  const auto seat = static_cast<Seat>(state.range(0));
  std::vector<std::string> records;
  for (std::uint64_t i = 0; i < 20; ++i) records.push_back(RecordOf(seat, ft::sim::GameSeed(2, i)));
  std::size_t n = 0;
  std::int64_t games = 0;
  for (auto _ : state) {
    ft::ParsedRecord record;
    std::string reason;
    if (!ft::ReadRecord(records[n++ % records.size()], record, reason)) state.SkipWithError(reason.c_str());
    ft::script::HeadlessGame machine;
    machine.game.recorder.enabled = false;
    ft::RecordReplay replay;
    if (!replay.Begin(record, machine.game, reason)) state.SkipWithError(reason.c_str());
    replay.Finish(machine.game);
    if (!replay.Agrees(machine.game)) state.SkipWithError("a record did not replay as recorded");
    ++games;
  }
  state.SetLabel(kSeatNames[state.range(0)]);
  state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayCheck)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The simulator's whole games, one after another on one thread, with the
// recorder off (as a run plays them) and on (as --record-game plays one):
// the rate is per CPU second of the benchmark's thread.
void BM_SimulatedGame(benchmark::State& state) {
  const auto policy = static_cast<Policy>(state.range(0));
  const bool recording = state.range(1) != 0;
  std::uint64_t game = 0;
  for (auto _ : state) {
    const std::uint64_t seed = ft::sim::GameSeed(1, game++);
    if (recording) {
      benchmark::DoNotOptimize(ft::sim::RecordedGame(policy, seed).size());
    } else {
      benchmark::DoNotOptimize(ft::sim::PlayGame(policy, seed).finalBank);
    }
  }
  state.SetLabel(std::string(ft::script::InfoOf(policy).name) + (recording ? " recorded" : " unrecorded"));
  state.counters["games_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(game), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedGame)
    ->ArgsProduct({{static_cast<int>(Policy::Random), static_cast<int>(Policy::Sensible),
                    static_cast<int>(Policy::Cautious)},
                   {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
