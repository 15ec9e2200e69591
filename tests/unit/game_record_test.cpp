// Game records: every game played, by any player, first or later on its
// machine, replays from its record to the same result; a game saved and
// resumed keeps one record; a damaged record is refused with its reason.

#include "game/game_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/snapshot.h"
#include "platform/pcg32.h"
#include "players/headless_game.h"
#include "players/lookahead.h"
#include "players/player.h"
#include "players/policies.h"
#include "script/script_runner.h"

namespace ft {
namespace {

constexpr int kSeedsPerPlayer = 4;
constexpr int kGamesPerMachine = 3;

// A player and the frame length it plays at; made afresh from a seed, so a
// twin plays the same presses.
struct Seat {
  std::string name;
  std::function<std::unique_ptr<script::Player>(std::uint64_t seed, float& dt)> make;
};

// The restless player keeps its engine beside it.
class RestlessSeat final : public script::Player {
 public:
  explicit RestlessSeat(std::uint64_t seed) : choices_(seed, script::kPlayerStream), player_(choices_) {}
  void BeforeFrame(Game& game) override { player_.BeforeFrame(game); }
  float FrameLength() { return player_.FrameLength(); }

 private:
  Pcg32Random choices_;
  script::RestlessPlayer player_;
};

std::vector<Seat> Seats() {
  std::vector<Seat> seats;
  seats.push_back({"restless", [](std::uint64_t seed, float& dt) {
                     auto p = std::make_unique<RestlessSeat>(seed);
                     dt = p->FrameLength();
                     return std::unique_ptr<script::Player>(std::move(p));
                   }});
  seats.push_back({"demo", [](std::uint64_t, float& dt) {
                     dt = script::kHeadlessFrameSeconds;
                     return std::unique_ptr<script::Player>(std::make_unique<script::DemoPlayer>());
                   }});
  // The lookahead thinks with one rollout a choice here: its games replay
  // as well at any number, and stay quick.
  script::LookaheadSettings quick;
  quick.rollouts = 1;
  for (const script::PolicyInfo& info : script::kPolicies) {
    const script::Policy policy = info.policy;
    seats.push_back({std::string(info.name), [policy, quick](std::uint64_t seed, float& dt) {
                       dt = 1.0f / 60;
                       return script::MakePlayer(policy, seed, quick);
                     }});
  }
  return seats;
}

// Plays on until the game under way (or the next one) is over. After a game
// Start begins the next, as someone at the machine presses it (the
// simulator's policies only ever meet a fresh machine's start screen).
void PlayToGameOver(Game& game, script::Player& player, float dt) {
  if (game.shared.gameState == GameState::GameOver) game.Invoke(Operation::SpinReels);
  const script::PlayOutcome outcome = script::PlayUntil(
      game, player, script::PlayGoal{GameState::GameOver, 400'000}, [&] { game.Frame(dt); });
  ASSERT_TRUE(outcome.reached) << "still " << StateName(game.shared.gameState) << " after " << outcome.frames
                               << " frames";
}

// The first line in which two records differ, for a failure's message.
std::string FirstDifferentLine(std::string_view a, std::string_view b) {
  int line = 1;
  for (;;) {
    const std::size_t ea = a.find('\n'), eb = b.find('\n');
    const std::string_view la = a.substr(0, ea), lb = b.substr(0, eb);
    if (la != lb || ea == std::string_view::npos || eb == std::string_view::npos) {
      if (la == lb && ea == eb) return "";
      return "line " + std::to_string(line) + ": \"" + std::string(la) + "\" / \"" + std::string(lb) + "\"";
    }
    a.remove_prefix(ea + 1);
    b.remove_prefix(eb + 1);
    ++line;
  }
}

struct Replayed {
  std::string reason;  // why it was refused; empty when it was played
  bool agrees = false;
  std::string disagreement;
  std::optional<RecordDifference> difference;
  std::string rerecorded;  // the record the replaying machine wrote of it
  RecordResult result;
};

Replayed Replay(std::string_view text) {
  Replayed r;
  ParsedRecord record;
  if (!ReadRecord(text, record, r.reason)) return r;
  script::HeadlessGame machine(77);
  RecordReplay replay;
  if (!replay.Begin(record, machine.game, r.reason)) return r;
  replay.Finish(machine.game);
  r.agrees = replay.Agrees(machine.game);
  r.disagreement = replay.Disagreement(machine.game);
  r.difference = replay.difference();
  r.rerecorded = machine.game.recorder.Finished();
  r.result = replay.result(machine.game);
  return r;
}

// Every seat plays several whole games on each of a few machines; each game's
// record replays on another machine to its recorded result, with every
// checkpoint the same, and that machine records the very same record.
TEST(GameRecord, EveryGameOfEveryPlayerReplaysToItsResult) {
  for (const Seat& seat : Seats()) {
    for (int s = 0; s < kSeedsPerPlayer; ++s) {
      const auto seed = static_cast<std::uint64_t>(1000 + 17 * s);
      SCOPED_TRACE(seat.name + " seed " + std::to_string(seed));
      script::HeadlessGame machine(seed);
      float dt = 0;
      const std::unique_ptr<script::Player> player = seat.make(seed, dt);
      for (int n = 1; n <= kGamesPerMachine; ++n) {
        PlayToGameOver(machine.game, *player, dt);
        if (HasFatalFailure()) return;
        const std::string record(machine.game.recorder.Finished());
        ASSERT_FALSE(record.empty()) << seat.name << " seed " << seed << " game " << n;
        const Replayed r = Replay(record);
        const std::string where = seat.name + " seed " + std::to_string(seed) + " game " + std::to_string(n);
        ASSERT_EQ(r.reason, "") << where;
        EXPECT_TRUE(r.agrees) << where << ": " << r.disagreement;
        EXPECT_EQ(r.result.bank, machine.game.shared.bank) << where;
        EXPECT_EQ(r.result.bestWin, machine.game.tally.bestWin) << where;
        EXPECT_EQ(FirstDifferentLine(r.rerecorded, record), "") << where;
      }
    }
  }
}

// A game saved at a random frame and resumed on another machine (as a
// killed program resumes) comes out with the record of the game played
// straight through.
TEST(GameRecord, AResumedGameKeepsItsRecord) {
  for (const Seat& seat : Seats()) {
    for (int s = 0; s < kSeedsPerPlayer; ++s) {
      const auto seed = static_cast<std::uint64_t>(2000 + 31 * s);
      float dt = 0;
      std::string straight;
      {
        script::HeadlessGame machine(seed);
        const std::unique_ptr<script::Player> player = seat.make(seed, dt);
        PlayToGameOver(machine.game, *player, dt);
        PlayToGameOver(machine.game, *player, dt);  // a later game of the machine
        straight = machine.game.recorder.Finished();
      }
      Pcg32 moments(seed, 0x5a7e);
      auto machine = std::make_unique<script::HeadlessGame>(seed);
      const std::unique_ptr<script::Player> player = seat.make(seed, dt);
      PlayToGameOver(machine->game, *player, dt);
      machine->game.Invoke(Operation::SpinReels);  // the next game, as PlayToGameOver begins it
      int resumes = 0;
      bool started = false;
      for (long long frame = 0;; ++frame) {
        ASSERT_LT(frame, 400'000);
        player->BeforeFrame(machine->game);
        machine->game.Frame(dt);
        const GameState now = machine->game.shared.gameState;
        if (!In(now, GameState::StartScreen, GameState::GameOver)) started = true;
        if (started && now == GameState::GameOver) break;
        if (moments.Below(1500) == 0) {
          const std::string saved = WriteSnapshot(machine->game);
          auto resumed = std::make_unique<script::HeadlessGame>(seed + 99, &machine->platform.store);
          std::string reason;
          ASSERT_TRUE(ReadSnapshot(saved, resumed->game, reason)) << reason;
          machine = std::move(resumed);
          ++resumes;
        }
      }
      EXPECT_GT(resumes, 0) << seat.name << " seed " << seed;
      EXPECT_EQ(FirstDifferentLine(machine->game.recorder.Finished(), straight), "")
          << seat.name << " seed " << seed << ", resumed " << resumes << " times";
    }
  }
}

// A small finished game to damage.
class DamagedRecord : public ::testing::Test {
 protected:
  DamagedRecord() {
    script::HeadlessGame machine(5);
    script::DemoPlayer player;
    PlayToGameOver(machine.game, player, script::kHeadlessFrameSeconds);
    record = machine.game.recorder.Finished();
  }

  static std::string Resealed(std::string text) {
    const std::size_t checksum = text.rfind("checksum ");
    if (checksum != std::string::npos) text.erase(checksum);
    char sum[32];
    std::snprintf(sum, sizeof sum, "checksum %016llx\n",
                  static_cast<unsigned long long>(SnapshotChecksum(text)));
    return text + sum;
  }

  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  std::vector<std::size_t> LineStarts() const {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i + 1 < record.size(); ++i) {
      if (record[i] == '\n') starts.push_back(i + 1);
    }
    return starts;
  }

  std::string record;
};

TEST_F(DamagedRecord, CutAtAnyLineOrByteIsRefused) {
  ASSERT_TRUE(Replay(record).agrees);
  for (std::size_t n = 0; n < record.size(); ++n) {
    const Replayed r = Replay(record.substr(0, n));
    ASSERT_NE(r.reason, "") << "cut at byte " << n;
    ASSERT_EQ(r.reason.rfind("line ", 0), 0u) << "cut at byte " << n << ": " << r.reason;
  }
}

TEST_F(DamagedRecord, AnyFlippedByteIsRefused) {
  for (std::size_t n = 0; n < record.size(); ++n) {
    std::string damaged = record;
    damaged[n] = static_cast<char>(damaged[n] ^ 0x04);
    ASSERT_NE(Replay(damaged).reason, "") << "byte " << n << " flipped";
  }
}

// A press moved one frame later plays everything before it as recorded: the
// replay either comes to the record's result (a press that changed nothing)
// or names a press at or after the moved one as the first that differs.
TEST_F(DamagedRecord, APressMovedByAFrameDiffersFromThereOn) {
  int pressNumber = 0;
  int differing = 0;
  for (std::size_t start : LineStarts()) {
    if (record.compare(start, 6, "press ") != 0) continue;
    ++pressNumber;
    if (pressNumber == 1) continue;  // the Start that begins the game stays at frame 0
    const std::size_t numberEnd = record.find(' ', start + 6);
    const long long frame = std::stoll(record.substr(start + 6, numberEnd - start - 6));
    const std::string moved =
        Resealed(record.substr(0, start + 6) + std::to_string(frame + 1) + record.substr(numberEnd));
    const Replayed r = Replay(moved);
    if (!r.reason.empty()) {
      // Moved past the next press: out of order.
      EXPECT_NE(r.reason.find("a frame before the line above's"), std::string::npos) << r.reason;
      continue;
    }
    if (r.agrees) continue;
    ++differing;
    ASSERT_TRUE(r.difference) << "press " << pressNumber << ": " << r.disagreement;
    EXPECT_GE(r.difference->press, static_cast<std::size_t>(pressNumber)) << r.disagreement;
  }
  EXPECT_GT(differing, pressNumber / 2) << "most presses matter to the frame";
}

TEST_F(DamagedRecord, EachFaultIsNamed) {
  const std::string build = "build " + std::string(GameVersion()) + " " + std::string(CoreSourcesHash());
  const std::size_t resultAt = record.find("\nresult ") + 1;
  const std::string beforeResult = record.substr(0, resultAt);
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const auto replaced = [&](const std::string& from, const std::string& to) {
    return Resealed(Replaced(record, from, to));
  };
  const Case cases[] = {
      {"an empty file", "", "line 1: the record is empty"},
      {"something else", "plays 20\n", "line 1: not a Fruit Trails game record"},
      {"a later format", replaced("record 1\n", "record 2\n"),
       "line 1: record format version 2; this build reads version 1"},
      {"another build", replaced(build, "build 0.0.9 0123456789abcdef"),
       "the record was made by build 0.0.9 0123456789abcdef; this is build " + std::string(GameVersion())},
      {"a damaged checksum", record.substr(0, record.size() - 2) + "x\n", "the checksum line is damaged"},
      {"a changed press", Replaced(record, "press 0 SpinReels 0 ", "press 0 SpinReels 1 "),
       "the checksum does not match: the record is damaged"},
      {"no result", beforeResult, "the record is cut short (no result line at its end)"},
      {"an unknown press", replaced("SpinReels 0", "SpinWheels 0"), "no operation named \"SpinWheels\""},
      {"a bad frame step", replaced("frame-step 1/50", "frame-step 1/0"),
       "line 3: cannot read the frame step"},
      {"a game that ends before its last press",
       Resealed(beforeResult + "result 1" + record.substr(record.find(' ', resultAt + 7))),
       "the game ends before its last press"},
      {"a start state that does not read", replaced("start random ", "start random z"),
       "the record's start state does not read: "},
  };
  for (const Case& c : cases) {
    const Replayed r = Replay(c.text);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos)
        << c.what << ": " << r.reason << "\n  expected: " << c.reason;
  }
}

// The result and a checkpoint that differ are named, resealed so that only
// the replay can find them.
TEST_F(DamagedRecord, ADifferentResultOrCheckpointIsNamed) {
  const std::size_t resultAt = record.find("\nresult ") + 8;
  const std::size_t framesEnd = record.find(' ', resultAt);
  const std::size_t bankEnd = record.find(' ', framesEnd + 1);
  std::string richer = record;
  richer.replace(framesEnd + 1, bankEnd - framesEnd - 1, "9999");
  const Replayed r = Replay(Resealed(richer));
  ASSERT_EQ(r.reason, "");
  EXPECT_FALSE(r.agrees);
  EXPECT_NE(r.disagreement.find("the result differs: replayed "), std::string::npos) << r.disagreement;
  EXPECT_NE(r.disagreement.find("bank £9999"), std::string::npos) << r.disagreement;

  // The second press's checkpoint hash, its last word.
  std::size_t second = record.find("\npress ", record.find("\npress ") + 1) + 1;
  const std::size_t end = record.find('\n', second);
  std::string wrongHash = record;
  wrongHash[end - 1] = wrongHash[end - 1] == '0' ? '1' : '0';
  const Replayed h = Replay(Resealed(wrongHash));
  ASSERT_EQ(h.reason, "");
  EXPECT_FALSE(h.agrees);
  EXPECT_EQ(h.disagreement.rfind("press 2 at frame ", 0), 0u) << h.disagreement;
  EXPECT_NE(h.disagreement.find(": values hash "), std::string::npos) << h.disagreement;
}

}  // namespace
}  // namespace ft
