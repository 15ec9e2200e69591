#include "tools/sim/simulator.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "tools/sim/observer.h"

namespace ft::sim {

namespace {

// The sounds are not wanted: nothing is recorded, so a long game never
// grows a record.
class QuietAudio final : public Audio {
 public:
  void PlayOneShot(Clip, float, float) override {}
  MusicSource* FindMusic(std::string_view name) override {
    if (name == "FeatureMusic") return &featureMusic_;
    if (name == "NudgeMusic") return &nudgeMusic_;
    return nullptr;
  }

 private:
  HeadlessMusic featureMusic_, nudgeMusic_;
};

class QuietStats final : public UsageStats {
 public:
  void StartRecording() override {}
  void Event(std::string_view, std::string_view, std::string_view, std::int64_t) override {}
};

class QuietLog final : public ErrorLog {
 public:
  void Error(std::string_view) override {}
};

class QuietLinks final : public Links {
 public:
  void Open(std::string_view) override {}
};

// A fresh machine, as the screen starts one, with an empty store.
struct Machine {
  explicit Machine(RandomSource& random)
      : game(Platform{audio, random, store, log, links, adverts, stats, waiter}) {
    game.Start();
  }
  QuietAudio audio;
  MemoryStore store;
  QuietLog log;
  QuietLinks links;
  HeadlessAdverts adverts;
  QuietStats stats;
  FrameWaiter waiter;
  Game game;
};

constexpr std::uint64_t SplitMix64(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The shared game loop, with the observer shown the machine after the
// player's press and after each frame.
GameResult PlayOn(Machine& m, script::Player& player, const std::atomic<bool>* stop) {
  Game& game = m.game;
  GameObserver observer(game);
  const script::PlayOutcome outcome = script::PlayUntilWith(
      game, player, script::PlayGoal{GameState::GameOver, kFrameBound},
      [&] {
        observer.Observe(game);
        game.Frame(kFrameSeconds);
        observer.Observe(game);
      },
      [&](long long) { return stop == nullptr || !stop->load(std::memory_order_relaxed); });
  GameResult r = observer.result();
  r.ended = outcome.reached;
  r.frames = outcome.frames;
  if (r.ended) r.finalBank = game.shared.bank;
  return r;
}

GameResult PlayOneGame(script::Policy policy, std::uint64_t gameSeed, const RandomMaker& makeRandom,
                       const std::atomic<bool>* stop) {
  std::unique_ptr<RandomSource> random =
      makeRandom ? makeRandom(gameSeed) : std::make_unique<Pcg32Random>(gameSeed);
  auto machine = std::make_unique<Machine>(*random);
  std::unique_ptr<script::Player> player = script::MakePlayer(policy, gameSeed);
  return PlayOn(*machine, *player, stop);
}

// Game after game on one machine by one player, each handed to take as it
// ends; a game the frame bound cut off leaves the machine stuck, so the
// games it would have played after it are unfinished too.
template <typename Take>
void PlayMachine(script::Policy policy, std::uint64_t machineSeed, std::uint64_t games,
                 const RandomMaker& makeRandom, const std::atomic<bool>* stop, Take&& take) {
  std::unique_ptr<RandomSource> random =
      makeRandom ? makeRandom(machineSeed) : std::make_unique<Pcg32Random>(machineSeed);
  auto machine = std::make_unique<Machine>(*random);
  std::unique_ptr<script::Player> player = script::MakePlayer(policy, machineSeed);
  bool stuck = false;
  for (std::uint64_t g = 0; g < games; ++g) {
    GameResult r;
    if (!stuck) r = PlayOn(*machine, *player, stop);
    stuck = !r.ended;
    if (!take(r)) return;
  }
}

}  // namespace

std::uint64_t GameSeed(std::uint64_t runSeed, std::uint64_t game) {
  return SplitMix64(SplitMix64(runSeed) ^ game);
}

GameResult PlayGame(script::Policy policy, std::uint64_t gameSeed, const RandomMaker& makeRandom) {
  return PlayOneGame(policy, gameSeed, makeRandom, nullptr);
}

RunTotals Simulate(const SimOptions& options) {
  const RunSpec& spec = options.spec;
  const std::uint64_t count = spec.MachinesInShard();
  const unsigned jobs = options.jobs < 1 ? 1 : options.jobs;
  // Machines are handed out in small blocks so that the threads finish
  // close together; which thread plays a machine changes nothing in it.
  const std::uint64_t kBlock =
      spec.gamesPerMachine >= 16 ? 1 : 16 / (spec.gamesPerMachine == 0 ? 1 : spec.gamesPerMachine);
  std::atomic<std::uint64_t> nextBlock{0};
  std::atomic<std::uint64_t> finished{0};
  std::atomic<bool> interrupted{false};
  std::vector<Totals> perThread(jobs);

  std::mutex mutex;
  std::condition_variable allDone;
  unsigned running = jobs;

  // Plays blocks until none is left; inline, it also reports progress.
  auto work = [&](unsigned t, bool inlineRun) {
    Totals& mine = perThread[t];
    for (;;) {
      const std::uint64_t first = nextBlock.fetch_add(1) * kBlock;
      if (first >= count) break;
      const std::uint64_t last = first + kBlock < count ? first + kBlock : count;
      for (std::uint64_t j = first; j < last && !interrupted; ++j) {
        const std::uint64_t machine = spec.MachineIndex(j);
        const std::uint64_t seed = GameSeed(spec.seed, spec.FirstGameOf(machine));
        PlayMachine(spec.policy, seed, spec.GamesOn(machine), options.makeRandom, options.stop,
                    [&](const GameResult& r) {
                      if (!r.ended && options.stop != nullptr && options.stop->load()) {
                        interrupted = true;
                        return false;
                      }
                      mine.Add(r);
                      finished.fetch_add(1, std::memory_order_relaxed);
                      return true;
                    });
      }
      if (interrupted) break;
      if (inlineRun && options.progress) options.progress(finished.load());
    }
  };

  std::vector<std::thread> threads;
  if (jobs == 1) {
    work(0, true);  // no thread of its own: the web build has none to give
  } else {
    threads.reserve(jobs);
    for (unsigned t = 0; t < jobs; ++t) {
      threads.emplace_back([&, t] {
        work(t, false);
        std::lock_guard lock(mutex);
        if (--running == 0) allDone.notify_all();
      });
    }
    std::unique_lock lock(mutex);
    while (!allDone.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
      if (options.progress) {
        lock.unlock();
        options.progress(finished.load());
        lock.lock();
      }
    }
  }
  for (std::thread& t : threads) t.join();
  if (options.progress) options.progress(finished.load());

  RunTotals run;
  run.spec = spec;
  run.shards = {spec.shardIndex};
  run.partial = interrupted.load();
  for (const Totals& t : perThread) run.totals.Merge(t);
  return run;
}

}  // namespace ft::sim
