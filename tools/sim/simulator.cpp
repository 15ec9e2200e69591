#include "tools/sim/simulator.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "players/quiet_machine.h"
#include "tools/sim/observer.h"

namespace ft::sim {

namespace {

// A run's games are rebuilt from their seeds when one is wanted again, so
// its machines record nothing.
using Machine = script::QuietMachine;

constexpr std::uint64_t SplitMix64(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The shared game loop, with the observer shown the machine after the
// player's press and after each frame. The frame step is built into the loop
// whatever else in the program also runs frames (the lookahead's rollouts
// do), as it is when the loop is its only caller: millions of frames go
// through here.
[[gnu::flatten]] GameResult PlayOn(Machine& m, script::Player& player, const std::atomic<bool>* stop) {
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

GameResult PlayOneGame(const script::PolicyChoice& policy, std::uint64_t gameSeed,
                       const RandomMaker& makeRandom, const std::atomic<bool>* stop) {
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
void PlayMachine(const script::PolicyChoice& policy, const script::LookaheadSettings& lookahead,
                 std::uint64_t machineSeed, std::uint64_t games, const RandomMaker& makeRandom,
                 const std::atomic<bool>* stop, Take&& take) {
  std::unique_ptr<RandomSource> random =
      makeRandom ? makeRandom(machineSeed) : std::make_unique<Pcg32Random>(machineSeed);
  auto machine = std::make_unique<Machine>(*random);
  std::unique_ptr<script::Player> player = script::MakePlayer(policy, machineSeed, lookahead);
  bool stuck = false;
  for (std::uint64_t g = 0; g < games; ++g) {
    // The person who stays for another game presses Start at game over; the
    // policies' rules are for within a game, and never end one.
    if (g > 0 && machine->game.shared.gameState == GameState::GameOver)
      machine->game.Invoke(Operation::SpinReels);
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

GameResult PlayGame(const script::PolicyChoice& policy, std::uint64_t gameSeed,
                    const RandomMaker& makeRandom) {
  return PlayOneGame(policy, gameSeed, makeRandom, nullptr);
}

std::string RecordedGame(const RunSpec& spec, std::uint64_t game, const RandomMaker& makeRandom) {
  const std::uint64_t perMachine = spec.gamesPerMachine == 0 ? 1 : spec.gamesPerMachine;
  const std::uint64_t machine = game / perMachine;
  const std::uint64_t seed = GameSeed(spec.seed, spec.FirstGameOf(machine));
  std::unique_ptr<RandomSource> random = makeRandom ? makeRandom(seed) : std::make_unique<Pcg32Random>(seed);
  auto m = std::make_unique<Machine>(*random);
  m->game.recorder.enabled = true;
  std::unique_ptr<script::Player> player = script::MakePlayer(spec.Choice(), seed, spec.lookahead);
  for (std::uint64_t g = spec.FirstGameOf(machine); g <= game; ++g) {
    if (!PlayOn(*m, *player, nullptr).ended) return {};
  }
  return std::string(m->game.recorder.Finished());
}

std::string RecordedGame(const script::PolicyChoice& policy, std::uint64_t gameSeed,
                         const RandomMaker& makeRandom) {
  std::unique_ptr<RandomSource> random =
      makeRandom ? makeRandom(gameSeed) : std::make_unique<Pcg32Random>(gameSeed);
  auto m = std::make_unique<Machine>(*random);
  m->game.recorder.enabled = true;
  std::unique_ptr<script::Player> player = script::MakePlayer(policy, gameSeed);
  if (!PlayOn(*m, *player, nullptr).ended) return {};
  return std::string(m->game.recorder.Finished());
}

namespace {

// Plays every machine of the shard on the threads asked, each machine by
// play(thread, machine), which says false when a stop cut the machine short.
// Machines are handed out in small blocks so that the threads finish close
// together; which thread plays a machine changes nothing in it. Returns true
// when a stop cut the run short.
template <typename Play>
bool PlayMachines(const RunSpec& spec, unsigned jobs, std::atomic<std::uint64_t>& finished,
                  const std::function<void(std::uint64_t)>& progress, Play&& play) {
  const std::uint64_t count = spec.MachinesInShard();
  const std::uint64_t perMachine = spec.gamesPerMachine == 0 ? 1 : spec.gamesPerMachine;
  const std::uint64_t block = perMachine >= 16 ? 1 : 16 / perMachine;
  std::atomic<std::uint64_t> nextBlock{0};
  std::atomic<bool> interrupted{false};
  std::mutex mutex;
  std::condition_variable allDone;
  unsigned running = jobs;

  // Plays blocks until none is left; inline, it also reports progress.
  auto work = [&](unsigned t, bool inlineRun) {
    for (;;) {
      const std::uint64_t first = nextBlock.fetch_add(1) * block;
      if (first >= count) break;
      const std::uint64_t last = first + block < count ? first + block : count;
      for (std::uint64_t j = first; j < last && !interrupted; ++j) {
        if (!play(t, spec.MachineIndex(j))) interrupted = true;
      }
      if (interrupted) break;
      if (inlineRun && progress) progress(finished.load());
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
      if (progress) {
        lock.unlock();
        progress(finished.load());
        lock.lock();
      }
    }
  }
  for (std::thread& t : threads) t.join();
  if (progress) progress(finished.load());
  return interrupted.load();
}

bool StoppedIn(const GameResult& r, const std::atomic<bool>* stop) {
  return !r.ended && stop != nullptr && stop->load();
}

}  // namespace

RunTotals Simulate(const SimOptions& options) {
  const RunSpec& spec = options.spec;
  const unsigned jobs = options.jobs < 1 ? 1 : options.jobs;
  std::vector<Totals> perThread(jobs);
  std::atomic<std::uint64_t> finished{0};
  const bool interrupted =
      PlayMachines(spec, jobs, finished, options.progress, [&](unsigned t, std::uint64_t machine) {
        bool whole = true;
        PlayMachine(spec.Choice(), spec.lookahead, GameSeed(spec.seed, spec.FirstGameOf(machine)),
                    spec.GamesOn(machine), options.makeRandom, options.stop, [&](const GameResult& r) {
                      if (StoppedIn(r, options.stop)) {
                        whole = false;
                        return false;
                      }
                      perThread[t].Add(r);
                      finished.fetch_add(1, std::memory_order_relaxed);
                      return true;
                    });
        return whole;
      });
  RunTotals run;
  run.spec = spec;
  run.shards = {spec.shardIndex};
  run.partial = interrupted;
  // The threads' totals add up to those of one run, which a 64-bit total
  // holds for any run that finishes in a lifetime; should one not fit, the
  // run stops there and says it is partial rather than print wrapped sums.
  for (const Totals& t : perThread) {
    if (run.totals.Merge(t)) {
      run.partial = true;
      break;
    }
  }
  return run;
}

CompareTotals Compare(const CompareOptions& options) {
  const RunSpec& spec = options.spec;
  const unsigned jobs = options.jobs < 1 ? 1 : options.jobs;
  const std::size_t policies = options.policies.size();
  std::vector<CompareTotals> perThread(jobs);
  for (CompareTotals& c : perThread) {
    c.perPolicy.resize(policies);
    c.paired.resize(policies > 0 ? policies - 1 : 0);
  }
  std::atomic<std::uint64_t> finished{0};
  const bool interrupted =
      PlayMachines(spec, jobs, finished, options.progress, [&](unsigned t, std::uint64_t machine) {
        // The machine's games under every policy, from the same seed, then
        // counted together so that a stop drops the machine whole.
        const std::uint64_t games = spec.GamesOn(machine);
        std::vector<std::vector<GameResult>> played(policies);
        for (std::size_t p = 0; p < policies; ++p) {
          bool whole = true;
          PlayMachine(options.policies[p], spec.lookahead, GameSeed(spec.seed, spec.FirstGameOf(machine)),
                      games, options.makeRandom, options.stop, [&](const GameResult& r) {
                        if (StoppedIn(r, options.stop)) {
                          whole = false;
                          return false;
                        }
                        played[p].push_back(r);
                        return true;
                      });
          if (!whole) return false;
        }
        CompareTotals& mine = perThread[t];
        for (std::uint64_t g = 0; g < games; ++g) {
          for (std::size_t p = 0; p < policies; ++p) mine.perPolicy[p].Add(played[p][g]);
          for (std::size_t p = 1; p < policies; ++p) mine.paired[p - 1].Add(played[0][g], played[p][g]);
        }
        finished.fetch_add(games, std::memory_order_relaxed);
        return true;
      });
  CompareTotals run;
  run.spec = spec;
  if (!options.policies.empty()) run.spec.SetChoice(options.policies.front());
  run.policies = options.policies;
  run.shards = {spec.shardIndex};
  run.partial = interrupted;
  run.perPolicy.resize(policies);
  run.paired.resize(policies > 0 ? policies - 1 : 0);
  for (const CompareTotals& c : perThread) {
    if (run.MergeTotals(c)) {  // as for one policy's run above
      run.partial = true;
      break;
    }
  }
  return run;
}

}  // namespace ft::sim
