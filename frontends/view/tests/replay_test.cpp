// Watching a finished game again on the player's own machine: the replay
// comes out as its record, shows its presses and its banner, touches nothing
// the player keeps, and gives back the game in progress exactly; a record it
// cannot replay is refused in one line and one that has left its record
// stops at the difference.

#include "frontends/view/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontends/view/fixed_step.h"
#include "frontends/view/recall.h"
#include "game/snapshot.h"
#include "platform/headless.h"
#include "players/player.h"
#include "players/policies.h"

namespace ft::view {
namespace {

constexpr float kStep = static_cast<float>(FixedStep::kStep);

// A front end's game: built on the replay's services over its own.
struct HostedGame {
  explicit HostedGame(std::uint64_t seed) : services(platform.View()), game(services.View()), view(game) {
    platform.random.Reseed(seed);
    game.Start();
  }
  HeadlessPlatform platform;
  ReplayServices services;
  Game game;
  ScreenView view;
};

// Plays with a simulator's policy at the hosts' step until the game is over
// (Start first, as a player does at game over), or for a number of frames.
void Play(Game& game, script::Player& player, std::optional<GameState> until, long long frames) {
  if (game.shared.gameState == GameState::GameOver) game.Invoke(Operation::SpinReels);
  const script::PlayOutcome outcome =
      script::PlayUntil(game, player, script::PlayGoal{until, frames}, [&] { game.Frame(kStep); });
  if (until) {
    ASSERT_TRUE(outcome.reached) << "still " << StateName(game.shared.gameState);
  }
}

// Two games finished on the machine (so the second starts from what the
// first left), and a third under way: the record is the second game's.
struct MachineWithRecord {
  explicit MachineWithRecord(std::uint64_t seed = 7)
      : host(seed), player(script::MakePlayer(script::kPolicies[0].policy, seed)) {
    Play(host.game, *player, GameState::GameOver, 400'000);
    Play(host.game, *player, GameState::GameOver, 400'000);
    record = std::string(host.game.recorder.Finished());
    Play(host.game, *player, std::nullopt, 500);
  }
  HostedGame host;
  std::unique_ptr<script::Player> player;
  std::string record;
};

// What a player keeps beside the game: its records, and whatever the game
// told the adverts, the links and the usage statistics.
struct Kept {
  explicit Kept(const HeadlessPlatform& p)
      : store(p.store.values()),
        adverts(p.adverts.shown),
        links(p.links.opened.size()),
        events(p.stats.events.size()),
        starts(p.stats.starts) {}
  std::map<std::string, int, std::less<>> store;
  int adverts;
  std::size_t links, events;
  int starts;
  bool operator==(const Kept&) const = default;
};

// Steps the replay as a host's clock does until the game in progress is
// back; the bank and the banner as the end showed them.
struct Watched {
  int endBank = -1;
  std::string endLine;
  std::vector<std::string> lines;
  long long steps = 0;
};
Watched WatchToTheEnd(Replay& replay, HostedGame& host) {
  Watched w;
  while (replay.watching() && w.steps < 2'000'000) {
    replay.Step(host.game, host.view);
    host.view.Tick(kStep);
    ++w.steps;
    if (w.lines.empty() || w.lines.back() != replay.line()) w.lines.emplace_back(replay.line());
    if (replay.ended() && w.endBank < 0) {
      w.endBank = host.game.shared.bank;
      w.endLine = replay.line();
    }
  }
  return w;
}

std::string Hex16(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// A record changed by hand with its checksum made good again.
std::string Resealed(const std::string& record) {
  const std::string body = record.substr(0, record.find("checksum "));
  return body + "checksum " + Hex16(SnapshotChecksum(body)) + '\n';
}

// The record with one press's bank changed, its checksum made good again:
// a record that reads but no longer is its game.
std::string WithPressBank(const std::string& record, int press, int bank) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < record.size();) {
    const std::size_t end = record.find('\n', at);
    lines.push_back(record.substr(at, end - at));
    at = end + 1;
  }
  int seen = 0;
  for (std::string& line : lines) {
    if (line.rfind("press ", 0) != 0 || ++seen != press) continue;
    // press FRAME OP BANK HASH
    const std::size_t hash = line.rfind(' ');
    const std::size_t bankAt = line.rfind(' ', hash - 1);
    line = line.substr(0, bankAt + 1) + std::to_string(bank) + line.substr(hash);
  }
  std::string out;
  for (const std::string& line : lines) out += line + '\n';
  return Resealed(out);
}

TEST(Replay, PlaysTheRecordAsRecordedAndGivesTheGameInProgressBackUntouched) {
  MachineWithRecord m;
  HostedGame& host = m.host;
  ASSERT_FALSE(m.record.empty());
  ParsedRecord parsed;
  std::string reason;
  ASSERT_TRUE(ReadRecord(m.record, parsed, reason)) << reason;
  const std::string before = WriteSnapshot(host.game);
  const Kept kept(host.platform);

  Replay replay;
  std::string line;
  ASSERT_TRUE(replay.Begin(m.record, host.game, host.services, false, line)) << line;
  EXPECT_TRUE(host.services.replaying());
  EXPECT_FALSE(host.game.recorder.enabled) << "a replay is not a game of the player's to record";
  const Watched w = WatchToTheEnd(replay, host);

  EXPECT_TRUE(replay.agreed());
  ASSERT_TRUE(replay.result());
  EXPECT_EQ(*replay.result(), *parsed.result);
  EXPECT_EQ(w.endBank, parsed.result->bank);
  EXPECT_EQ(w.endLine, "REPLAY OVER: BANK " + Pounds(parsed.result->bank) + ", AS RECORDED");
  EXPECT_EQ(w.steps, parsed.result->frames + Replay::kEndSteps);
  // Each press was named on the banner as it was made.
  EXPECT_TRUE(std::any_of(w.lines.begin(), w.lines.end(),
                          [](const std::string& l) { return l.rfind("REPLAY 1x: ", 0) == 0; }));

  EXPECT_FALSE(replay.watching());
  EXPECT_FALSE(host.services.replaying());
  EXPECT_TRUE(host.game.recorder.enabled);
  EXPECT_EQ(WriteSnapshot(host.game), before) << "the game in progress came back changed";
  EXPECT_TRUE(Kept(host.platform) == kept) << "the replay wrote to the player's records or told the services";
  EXPECT_TRUE(host.view.Status().empty()) << host.view.Status();
}

// The game in progress goes on after a replay exactly as it would have
// without one: nothing outside its snapshot was left changed either.
TEST(Replay, TheGameInProgressPlaysOnAsIfNoReplayHadBeen) {
  MachineWithRecord watched(11), twin(11);
  Replay replay;
  std::string line;
  ASSERT_TRUE(replay.Begin(watched.record, watched.host.game, watched.host.services, true, line)) << line;
  // Stopped part way by the player, then watched to its end.
  for (int i = 0; i < 900; ++i) replay.Step(watched.host.game, watched.host.view);
  replay.Stop(watched.host.game);
  ASSERT_TRUE(replay.Begin(watched.record, watched.host.game, watched.host.services, false, line)) << line;
  WatchToTheEnd(replay, watched.host);

  for (MachineWithRecord* m : {&watched, &twin}) Play(m->host.game, *m->player, GameState::GameOver, 400'000);
  EXPECT_EQ(WriteSnapshot(watched.host.game), WriteSnapshot(twin.host.game));
  EXPECT_TRUE(Kept(watched.host.platform) == Kept(twin.host.platform));
}

TEST(Replay, ARecordItCannotReplayIsRefusedInOneLineAndTheGameKept) {
  MachineWithRecord m;
  std::string otherBuild = m.record;
  const std::size_t build = otherBuild.find("\nbuild ") + 7;
  otherBuild.replace(build, otherBuild.find(' ', build) - build, "0.0.1");
  otherBuild = Resealed(otherBuild);
  std::string unfinished = m.record.substr(0, m.record.find("\nresult ") + 1);
  const struct {
    std::string name, record, says;
  } cases[] = {
      {"another build", otherBuild, "made by build 0.0.1"},
      {"cut short", m.record.substr(0, m.record.size() / 2), "line"},
      {"not a record", "hello\n", "not a Fruit Trails game record"},
      {"no result", unfinished, "line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = WriteSnapshot(m.host.game);
    Replay replay;
    std::string line;
    EXPECT_FALSE(replay.Begin(c.record, m.host.game, m.host.services, false, line));
    EXPECT_EQ(line.rfind("cannot replay this game: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_FALSE(replay.watching());
    EXPECT_FALSE(m.host.services.replaying());
    EXPECT_EQ(WriteSnapshot(m.host.game), before);
  }
}

TEST(Replay, ARecordThatIsNotItsGameStopsAtTheDifferenceAndSaysSo) {
  MachineWithRecord m;
  const std::string before = WriteSnapshot(m.host.game);
  Replay replay;
  std::string line;
  ASSERT_TRUE(replay.Begin(WithPressBank(m.record, 2, 987654), m.host.game, m.host.services, false, line))
      << line;
  const Watched w = WatchToTheEnd(replay, m.host);
  EXPECT_FALSE(replay.agreed());
  EXPECT_EQ(w.endLine, "THE REPLAY DIFFERS FROM ITS RECORD");
  const std::string status(m.host.view.Status());
  EXPECT_NE(status.find("differs from its record"), std::string::npos) << status;
  EXPECT_NE(status.find("press 2 at frame"), std::string::npos) << status;
  EXPECT_NE(status.find("recorded 987654"), std::string::npos) << status;
  EXPECT_EQ(WriteSnapshot(m.host.game), before);
}

TEST(Replay, TheBannerShowsTheSpeedAndItsButtonsWhereTheViewPlacesIt) {
  MachineWithRecord m;
  Replay replay;
  std::string line;
  ASSERT_TRUE(replay.Begin(m.record, m.host.game, m.host.services, false, line)) << line;
  // Upright, a tall phone, and side by side on a wide screen.
  for (const auto& [w, h] :
       {std::pair{1080.0f, 1920.0f}, std::pair{1080.0f, 2400.0f}, std::pair{1920.0f, 1080.0f}}) {
    m.host.view.SetScreen(w, h);
    const Rect banner = m.host.view.ReplayBanner();
    std::vector<Item> items;
    replay.AddItems(m.host.view, items);
    auto drawn = [&](std::string_view text) {
      return std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.text == text; });
    };
    EXPECT_TRUE(drawn("REPLAY 1x"));
    EXPECT_TRUE(drawn("2x")) << "the FASTER button names the next speed";
    EXPECT_TRUE(drawn("STOP"));
    for (const Item& i : items) {
      EXPECT_GE(i.rect.y, banner.y);
      EXPECT_LE(i.rect.y + i.rect.h, banner.y + banner.h);
    }
    const Rect sound = m.host.view.SoundButtonRect();
    EXPECT_GE(banner.y, sound.y + sound.h) << "the banner leaves the SOUND button free";
  }
  std::vector<double> speeds;
  for (int i = 0; i < 4; ++i) {
    speeds.push_back(replay.speed());
    const Rect faster = replay.FasterButton(m.host.view);
    replay.TakePress(faster.x + 5, faster.y + 5, m.host.game, m.host.view);
  }
  EXPECT_EQ(speeds, (std::vector<double>{1, 2, 4, 1}));
  const double speed = replay.speed();
  replay.TakePress(540, 1800, m.host.game, m.host.view);
  EXPECT_TRUE(replay.watching()) << "a press on the machine is swallowed";
  EXPECT_EQ(replay.speed(), speed);
  const Rect stop = replay.StopButton(m.host.view);
  replay.TakePress(stop.x + 5, stop.y + 5, m.host.game, m.host.view);
  EXPECT_FALSE(replay.watching());
}

}  // namespace
}  // namespace ft::view
