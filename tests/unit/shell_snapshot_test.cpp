// Saved games: a game restored from a snapshot plays on exactly as the one it
// was taken from, and a snapshot that is damaged, cut short or of another
// format is refused with its reason and leaves the game as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "game/snapshot.h"
#include "platform/pcg32.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "script/name_table.h"
#include "script/script_runner.h"

namespace ft {
namespace {

constexpr int kGames = 200;
constexpr int kChecksPerGame = 4;
constexpr int kFramesAfterRestore = 3000;
constexpr int kCompareEvery = 32;
constexpr long long kFrameBound = 200'000;

script::NameTable NamesOf(script::HeadlessGame& g) {
  return script::NameTable(g.game, &g.platform.audio.feature_music, &g.platform.audio.nudge_music);
}

bool SameValue(const script::FieldRef& x, const script::FieldRef& y) {
  if (x.index() != y.index()) return false;
  return std::visit(
      [&y](auto p) {
        using T = decltype(p);
        if constexpr (std::is_same_v<T, MusicSource*>) {
          return p->IsPlaying() == std::get<T>(y)->IsPlaying();
        } else if constexpr (std::is_same_v<T, Text*>) {
          return p->view() == std::get<T>(y)->view();
        } else if constexpr (std::is_pointer_v<T>) {
          return *p == *std::get<T>(y);
        } else {
          return true;
        }
      },
      x);
}

// The first name the runner can read that differs between the two games.
std::string FirstDifference(const script::NameTable& a, const script::NameTable& b) {
  for (std::size_t i = 0; i < a.fields().size(); ++i) {
    if (!SameValue(a.fields()[i].ref, b.fields()[i].ref)) return a.fields()[i].name;
  }
  return {};
}

// Takes a snapshot of `a`, restores it into a fresh game seeded otherwise
// that keeps the same records (as a restarted program finds them), and runs
// both on with copies of the same player: every readable value agrees
// all the way, and so does everything a snapshot holds at the end.
// The player's choices come from their own engine, copied for the twin.
void ExpectResumeContinuesExactly(script::HeadlessGame& a, Pcg32Random& choices, float dt) {
  const std::string snapshot = WriteSnapshot(a.game);
  script::HeadlessGame b(987654321, &a.platform.store);
  b.platform.adverts.ready = a.platform.adverts.ready;
  std::string reason;
  ASSERT_TRUE(ReadSnapshot(snapshot, b.game, reason)) << reason;
  ASSERT_EQ(WriteSnapshot(b.game), snapshot);

  const std::string takenIn(StateName(a.game.shared.gameState));
  script::RestlessPlayer player(choices);
  Pcg32Random twinChoices;
  twinChoices.SetPosition(choices.Position());
  script::RestlessPlayer twin(twinChoices);
  const script::NameTable namesA = NamesOf(a), namesB = NamesOf(b);
  for (int frame = 1; frame <= kFramesAfterRestore; ++frame) {
    player.BeforeFrame(a.game);
    a.game.Frame(dt);
    twin.BeforeFrame(b.game);
    b.game.Frame(dt);
    if (frame % kCompareEvery == 0 || frame == kFramesAfterRestore) {
      ASSERT_EQ(FirstDifference(namesA, namesB), "")
          << "differs " << frame << " frames after a snapshot taken in " << takenIn;
    }
  }
  EXPECT_EQ(WriteSnapshot(a.game), WriteSnapshot(b.game)) << "after a snapshot taken in " << takenIn;
}

// Many seeded games: a snapshot is taken the first time the whole run meets
// each state, and at a few random frames besides; half the games wait for an
// advert that never gets ready, so a routine is waiting in their snapshots.
TEST(Snapshot, ARestoredGameContinuesFrameForFrame) {
  std::set<GameState> covered;
  for (int game = 0; game < kGames; ++game) {
    const auto seed = static_cast<std::uint64_t>(300 + game);
    script::HeadlessGame a(seed);
    Pcg32Random choices(seed, 0x5eed);
    script::RestlessPlayer player(choices);
    Pcg32 moments(seed, 0x5a7e);
    const float dt = player.FrameLength();
    a.platform.adverts.ready = game % 2 == 0;
    bool started = false;
    int checks = 0;
    for (long long frame = 0; frame < kFrameBound; ++frame) {
      player.BeforeFrame(a.game);
      a.game.Frame(dt);
      const GameState s = a.game.shared.gameState;
      if (!In(s, GameState::StartScreen, GameState::GameOver)) started = true;
      if (started && s == GameState::GameOver) break;
      const bool firstTime = covered.insert(s).second;
      if ((firstTime || moments.Below(3000) == 0) && checks < kChecksPerGame) {
        ++checks;
        ExpectResumeContinuesExactly(a, choices, dt);
        if (HasFatalFailure()) return;
      }
    }
  }
  for (GameState s :
       {GameState::Spinning, GameState::AddToBank, GameState::AddingToTrail, GameState::Nudging1,
        GameState::Trail1, GameState::Trail2, GameState::Trail3, GameState::HiLoSpinning, GameState::Bonus,
        GameState::SpinAWin, GameState::PickAWinChoose, GameState::CashFlash, GameState::SuperHold,
        GameState::Shockwave, GameState::JackpotAnim}) {
    EXPECT_TRUE(covered.count(s)) << "no snapshot was taken in " << StateName(s);
  }
}

// A snapshot in the middle of a feature, and a second game to refuse it into.
class SnapshotRefusal : public ::testing::Test {
 protected:
  SnapshotRefusal() : source(41), target(7) {
    source.game.Invoke(Operation::SpinReels);
    for (int i = 0; i < 20; ++i) source.game.Frame(script::kHeadlessFrameSeconds);
    snapshot = WriteSnapshot(source.game);
    untouched = WriteSnapshot(target.game);
  }

  // The reason text is refused for, with the target left as it was.
  std::string Refusal(const std::string& text) {
    std::string reason;
    if (ReadSnapshot(text, target.game, reason)) return "(accepted)";
    if (reason.empty()) return "(refused without a reason)";
    if (WriteSnapshot(target.game) != untouched) return "(refused but applied: " + reason + ")";
    return reason;
  }

  // The text with its checksum line written afresh (or added), so that only
  // what was changed in it is wrong.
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

  script::HeadlessGame source, target;
  std::string snapshot, untouched;
};

TEST_F(SnapshotRefusal, CutShortAtEveryByte) {
  for (std::size_t n = 0; n < snapshot.size(); ++n) {
    const std::string reason = Refusal(snapshot.substr(0, n));
    ASSERT_NE(reason.front(), '(') << "cut at byte " << n << ": " << reason;
  }
}

TEST_F(SnapshotRefusal, AnyFlippedByte) {
  for (std::size_t n = 0; n < snapshot.size(); ++n) {
    std::string damaged = snapshot;
    damaged[n] = static_cast<char>(damaged[n] ^ 0x04);
    const std::string reason = Refusal(damaged);
    ASSERT_NE(reason.front(), '(') << "byte " << n << " flipped: " << reason;
  }
}

TEST_F(SnapshotRefusal, EachFaultIsNamed) {
  const std::string thisVersion = std::to_string(kSnapshotVersion),
                    nextVersion = std::to_string(kSnapshotVersion + 1);
  const std::string lastValueLine = "random ";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const std::string body = snapshot.substr(0, snapshot.rfind("checksum "));
  const Case cases[] = {
      {"an empty file", "", "the snapshot is empty"},
      {"another format version",
       Resealed(Replaced(snapshot, " " + thisVersion + "\n", " " + nextVersion + "\n")),
       "snapshot format version " + nextVersion + "; this build reads versions " +
           std::to_string(kOldestSnapshotVersion) + " to " + thisVersion},
      {"something else", "plays 20\n", "not a Fruit Trails snapshot"},
      {"no checksum line", body, "the snapshot is cut short (no checksum line at its end)"},
      {"an unfinished last line", snapshot.substr(0, snapshot.size() - 1),
       "the snapshot is cut short (its last line is unfinished)"},
      {"a damaged checksum", Replaced(snapshot, "checksum ", "checksum 0"),
       "the snapshot's checksum line is damaged"},
      {"a changed value", Replaced(snapshot, "\nplays 19\n", "\nplays 18\n"),
       "the snapshot's checksum does not match: it is damaged"},
      // Sealed afresh, so that only the staging can find these.
      {"an unreadable value", Resealed(Replaced(snapshot, "\nplays 19\n", "\nplays many\n")),
       "line 3: cannot read the value of plays"},
      {"a missing value", Resealed(Replaced(snapshot, "\nplays 19\n", "\n")),
       "line 3: expected plays, found \"bank\""},
      {"an unknown routine",
       Resealed(Replaced(snapshot, "music.FeatureMusic", "waiting.2 Juggler 1\nmusic.FeatureMusic")),
       "no routine named \"Juggler\" waits in this game"},
      {"a text too long for its control",
       Resealed(Replaced(snapshot, "\"FRUIT TRAILS JACKPOT", "\"" + std::string(80, 'A'))),
       "cannot read the value of layout.VortaneText"},
      {"a line after the end", Resealed(body + "extra 1\n"), "unexpected line after the game's record"},
      {"a line after the end of a game without a record",
       Resealed(snapshot.substr(0, snapshot.find("recorder ")) + "extra 1\n"),
       "unexpected line after the random engine's position"},
      {"a damaged record",
       Resealed(Replaced(snapshot, "record press 0 SpinReels", "record press 0 SpinReel")),
       "the game's record: line 7: no operation named \"SpinReel\""},
      {"a recorder behind its record", Resealed(body + "record step 25 1/50\n"),
       "the recorder's frames do not match its record"},
      {"an unreadable recorder", Resealed(Replaced(snapshot, "recorder recording", "recorder resting")),
       "cannot read the recorder's state"},
      {"a bad engine position", Resealed(Replaced(snapshot, lastValueLine, lastValueLine + "z")),
       "cannot read the random engine's position"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Refusal(c.text).find(c.reason), std::string::npos)
        << c.what << ": " << Refusal(c.text) << "\n  expected: " << c.reason;
  }
}

// The ranges a snapshot's values are checked against hold every value the
// machine reaches: snapshots taken in whole games, between frames and just
// after a press, are all taken back.
TEST(Snapshot, EverySnapshotTheMachineWritesIsInItsRanges) {
  script::HeadlessGame target(5);
  std::set<GameState> covered;
  for (int game = 0; game < 16; ++game) {
    const auto seed = static_cast<std::uint64_t>(900 + game);
    script::HeadlessGame a(seed);
    Pcg32Random choices(seed, 0x7a11);
    script::RestlessPlayer player(choices);
    const float dt = player.FrameLength();
    a.platform.adverts.ready = game % 3 != 0;
    bool started = false;
    for (long long frame = 0; frame < kFrameBound; ++frame) {
      player.BeforeFrame(a.game);
      if (frame % 13 == 0) {
        StagedSnapshot staged;
        std::string reason;
        ASSERT_TRUE(StageSnapshot(WriteSnapshot(a.game), target.game, staged, reason))
            << reason << " (game " << game << ", frame " << frame << ")";
        covered.insert(staged.gameState());
      }
      a.game.Frame(dt);
      const GameState s = a.game.shared.gameState;
      if (!In(s, GameState::StartScreen, GameState::GameOver)) started = true;
      if (started && s == GameState::GameOver) break;
    }
  }
  for (GameState s : {GameState::AddToBank, GameState::AddingToTrail, GameState::Trail1, GameState::Bonus})
    EXPECT_TRUE(covered.count(s)) << "no snapshot was taken in " << StateName(s);
}

// A snapshot edited and signed afresh passes the checksum: what it holds is
// checked against what the machine can hold, and refused by name.
TEST_F(SnapshotRefusal, ValuesOutOfTheirRangeAreNamed) {
  // The first seed whose first spin comes back to Idle.
  std::string idleSnapshot;
  for (std::uint64_t seed = 23; idleSnapshot.empty() && seed < 60; ++seed) {
    script::HeadlessGame idle(seed);
    idle.game.Invoke(Operation::SpinReels);
    for (int i = 0; i < 2000 && idle.game.shared.gameState != GameState::Idle; ++i)
      idle.game.Frame(script::kHeadlessFrameSeconds);
    if (idle.game.shared.gameState == GameState::Idle) idleSnapshot = WriteSnapshot(idle.game);
  }
  ASSERT_FALSE(idleSnapshot.empty());
  auto line = [](const std::string& text, const std::string& name) {
    const std::size_t at = text.find("\n" + name + " ");
    EXPECT_NE(at, std::string::npos) << name;
    return text.substr(at, text.find('\n', at + 1) - at + 1);
  };
  auto edited = [&](const std::string& name, const std::string& value) {
    return Resealed(Replaced(idleSnapshot, line(idleSnapshot, name), "\n" + name + " " + value + "\n"));
  };
  // Another state, with one value changed to one it could not hold there.
  auto inState = [&](const std::string& state, const std::string& name, const std::string& value) {
    return Resealed(
        Replaced(Replaced(idleSnapshot, line(idleSnapshot, "gameState"), "\ngameState " + state + "\n"),
                 line(idleSnapshot, name), "\n" + name + " " + value + "\n"));
  };
  // An image of the layout put at another height (its last word).
  auto moved = [&](const std::string& name, const std::string& y) {
    const std::string was = line(idleSnapshot, name);
    return Resealed(Replaced(idleSnapshot, was, was.substr(0, was.rfind(' ') + 1) + y + "\n"));
  };
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {edited("plays", "-5"), "line 3: plays is -5, outside 0 to 20"},
      {edited("plays", "-2147483648"), "line 3: plays is -2147483648, outside 0 to 20"},
      {edited("bank", "-1"), "line 4: bank is -1, outside 0 to 2147483647"},
      {edited("trail2", "99"), "trail2 is 99, outside 0 to 16"},
      {edited("reel.reel1Position", "999"), "reel.reel1Position is 999, outside 1 to 26"},
      {edited("reel.reel3Position", "0"), "reel.reel3Position is 0, outside 1 to 26"},
      {edited("reel.reel2Position", "x40200000"), "reel.reel2Position is 2.5, not a whole number"},
      {edited("board.hiLoNumber", "13"), "board.hiLoNumber is 13, outside 1 to 12"},
      {edited("reel.redDark", "2 0 0 1"), "a colour part of reel.redDark is 2, outside 0 to 1"},
      {edited("reel.bonusType", "7"), "reel.bonusType is 7, outside 0 to 6"},
      // No press reaches a hidden Start button.
      {Resealed(Replaced(idleSnapshot, "\nlayout.StartButton 1 ", "\nlayout.StartButton 0 ")),
       "layout.StartButton hidden, which the game never does"},
      // Five states that an Idle snapshot's values cannot be in: none of them
      // would ever reach game over.
      {edited("gameState", "AddToBank"), "line 2: gameState AddToBank with nothing to add to the bank"},
      {edited("gameState", "PickATrail"),
       "line 2: gameState PickATrail with no trail at step 6 or more to pick"},
      {edited("gameState", "PickAWin"), "line 2: gameState PickAWin with no reel position to land on"},
      {edited("gameState", "SpinAWin"), "line 2: gameState SpinAWin with no reel position to land on"},
      {edited("gameState", "WinSeries"), "line 2: gameState WinSeries with no reel position to land on"},
      // A spin whose third reel has already run past its length never ends.
      {inState("Spinning", "reel.spinLength3", "2"),
       "line 2: gameState Spinning with reel 3 already past the end of its run"},
      // A run or a nudge of millions of steps, or a hi-lo spin already past
      // its fifty frames, keeps the machine in that state for ever.
      {edited("reel.spinLength1", "x4b000000"), "reel.spinLength1 is 8388608, outside 0 to 180"},
      {edited("reel.nudgeLength", "x4b000000"), "reel.nudgeLength is 8388608; the machine's is always 2"},
      {inState("HiLoSpinning", "board.currentSpin", "51"), "board.currentSpin is 51, outside 0 to 50"},
      // A won gamble raises the trail that trailPosition names: with none
      // named, the hi-lo spin never settles.
      {inState("Trail2", "trailPosition", "0"),
       "line 2: gameState Trail2 with the offer on trail 0 (trailPosition)"},
      {inState("HiLoSpinning", "trailPosition", "0"),
       "line 2: gameState HiLoSpinning with no trail to gamble on"},
      // Counted a pound a frame or two, a bank count-up of millions never
      // ends; no counter holds more than the machine ever gives it.
      {inState("AddToBank", "reel.addToBank", "2147483647"),
       "reel.addToBank is 2147483647, outside 0 to 300"},
      {edited("nudges", "100"), "nudges is 100, outside 0 to 99"},
      {edited("reel.stepperSteps", "6"), "reel.stepperSteps is 6, outside 0 to 5"},
      {edited("board.featurePickerAmount", "13"), "board.featurePickerAmount is 13, outside 0 to 12"},
      // A symbol image off its place on the strip wraps in the same step as
      // another: the reel skips a position, which a guided spin may need.
      {moved("layout.Reel1[5]", "9"),
       "layout.Reel1[5] is at y 9, not one symbol on from the strip's image before it"},
      {moved("layout.Reel3[0]", "1000000"),
       "layout.Reel3[0] is at y 1000000, outside the wrap lines -650 to 2000"},
  };
  for (const auto& c : cases) {
    const std::string got = Refusal(c.text);
    EXPECT_NE(got.find(c.reason), std::string::npos) << got << "\n  expected: " << c.reason;
  }
  // The unedited snapshot is taken.
  EXPECT_EQ(Refusal(idleSnapshot), "(accepted)");
}

std::string StoredSnapshot(int version) {
  std::ifstream in(std::string(FT_TEST_DATA_DIR) + "/snapshot_v" + std::to_string(version) + ".txt",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in) << "cannot read the stored snapshot of version " << version;
  return text.str();
}

// A snapshot written by the first build of this format: a later build that
// keeps the format resumes it and writes it back byte for byte. When this
// fails the format has changed: raise kSnapshotVersion and store a snapshot
// of the new version beside the old ones.
TEST(Snapshot, ReadsTheStoredSnapshotOfItsFormat) {
  const std::string text = StoredSnapshot(kSnapshotVersion);
  script::HeadlessGame g(3);
  std::string reason;
  ASSERT_TRUE(ReadSnapshot(text, g.game, reason)) << reason;
  EXPECT_EQ(WriteSnapshot(g.game), text);
}

// A real snapshot of every format older than the oldest this build reads is
// refused for its version.
TEST(Snapshot, RefusesTheStoredSnapshotsOfEarlierFormats) {
  for (int version = 1; version < kOldestSnapshotVersion; ++version) {
    script::HeadlessGame g(3);
    const std::string before = WriteSnapshot(g.game);
    std::string reason;
    EXPECT_FALSE(ReadSnapshot(StoredSnapshot(version), g.game, reason));
    EXPECT_EQ(reason, "snapshot format version " + std::to_string(version) + "; this build reads versions " +
                          std::to_string(kOldestSnapshotVersion) + " to " + std::to_string(kSnapshotVersion));
    EXPECT_EQ(WriteSnapshot(g.game), before);
  }
}

// A game saved before games were recorded resumes with every value it had,
// unrecorded, even into a game that was recording one: its snapshot reads
// back as the same lines under the new version, with no record.
TEST(Snapshot, ResumesTheStoredSnapshotsOfFormatsWithoutARecord) {
  for (int version = kOldestSnapshotVersion; version < kSnapshotVersion; ++version) {
    const std::string text = StoredSnapshot(version);
    script::HeadlessGame g(3);
    g.game.Invoke(Operation::SpinReels);
    g.game.Frame(script::kHeadlessFrameSeconds);
    ASSERT_EQ(g.game.recorder.phase(), GameRecorder::Phase::Recording);
    std::string reason;
    ASSERT_TRUE(ReadSnapshot(text, g.game, reason)) << "version " << version << ": " << reason;
    EXPECT_EQ(g.game.recorder.phase(), GameRecorder::Phase::Idle);
    const std::string written = WriteSnapshot(g.game);
    const auto body = [](const std::string& s) {
      return s.substr(s.find('\n'), s.rfind("checksum ") - s.find('\n'));
    };
    EXPECT_EQ(body(written), body(text)) << "version " << version;
  }
}

// Staging alone changes nothing, and tells what the game was doing.
TEST(Snapshot, StagingLeavesTheGameAlone) {
  script::HeadlessGame a(12), b(13);
  a.game.Invoke(Operation::SpinReels);
  a.game.Frame(script::kHeadlessFrameSeconds);
  const std::string before = WriteSnapshot(b.game);
  StagedSnapshot staged;
  std::string reason;
  ASSERT_TRUE(StageSnapshot(WriteSnapshot(a.game), b.game, staged, reason)) << reason;
  EXPECT_EQ(staged.gameState(), GameState::Spinning);
  EXPECT_EQ(WriteSnapshot(b.game), before);
  ApplySnapshot(staged, b.game);
  EXPECT_EQ(WriteSnapshot(b.game), WriteSnapshot(a.game));
}

}  // namespace
}  // namespace ft
