#pragma once
// The simulator: whole games, headless, from the start screen to game over
// at the machine's fixed step, on as many threads as asked. Each game is a
// fresh machine (an empty store, a new instance) whose random stream comes
// from the run's seed and the game's number alone, and the totals are whole
// numbers, so the figures never depend on the threads or their timing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "players/policies.h"
#include "tools/sim/tally.h"
#include "tools/sim/totals.h"

namespace ft::sim {

// The machine's fixed step: 60 frames a second.
inline constexpr float kFrameSeconds = 1.0f / 60;

// A game still running after this many frames (more than three hours of
// play, some thirty times the longest game seen) is stuck; it is counted as
// unfinished and left out of the figures.
inline constexpr std::int64_t kFrameBound = 1'000'000;

// The seed of game i of a run seeded with runSeed.
std::uint64_t GameSeed(std::uint64_t runSeed, std::uint64_t game);

// Makes the random source of a game from its seed; the default is the
// game's own engine.
using RandomMaker = std::function<std::unique_ptr<RandomSource>(std::uint64_t gameSeed)>;

// One whole game on a fresh machine.
GameResult PlayGame(const script::PolicyChoice& policy, std::uint64_t gameSeed,
                    const RandomMaker& makeRandom = {});

// The record of game i of the run spec asks for (on its machine, after the
// machine's games before it), played again with the recorder on (a run's
// machines record nothing); empty when the game did not end.
std::string RecordedGame(const RunSpec& spec, std::uint64_t game, const RandomMaker& makeRandom = {});
// The same for a game alone on a fresh machine, from its seed.
std::string RecordedGame(const script::PolicyChoice& policy, std::uint64_t gameSeed,
                         const RandomMaker& makeRandom = {});

struct SimOptions {
  RunSpec spec;
  unsigned jobs = 1;
  RandomMaker makeRandom;
  // Set (from anywhere) to stop: games in progress are dropped and the
  // totals of the finished ones come back marked partial.
  const std::atomic<bool>* stop = nullptr;
  // Called on the calling thread about ten times a second with the number
  // of games finished so far.
  std::function<void(std::uint64_t finished)> progress;
};

RunTotals Simulate(const SimOptions& options);

// Policies on the same games: every policy plays each machine of the run
// from the same seed (common random numbers), so that their figures differ
// only by what the policies pressed.
struct CompareOptions {
  RunSpec spec;  // its policy is ignored
  std::vector<script::PolicyChoice> policies;
  unsigned jobs = 1;
  RandomMaker makeRandom;
  const std::atomic<bool>* stop = nullptr;
  std::function<void(std::uint64_t finished)> progress;  // games of all the policies' machines
};

CompareTotals Compare(const CompareOptions& options);

}  // namespace ft::sim
