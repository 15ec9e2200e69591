// The game in progress survives the program: a run without a script resumes
// it, a script always starts from its own game but keeps it, a refused one is
// moved aside, two copies never resume the same game, and a game killed at
// any moment resumes where it was last saved with its records never going
// back. The last finished games are kept for the recall.

#include "frontends/desktop/saved_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frontends/desktop/headless_games.h"
#include "frontends/desktop/tests/store_support.h"
#include "frontends/desktop/tests/support.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResumed = "fruit-trails: resumed the game in progress (";

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& text) {
  const fs::path p = dir / name;
  std::ofstream(p) << text;
  return p;
}

// A run that plays nothing: it starts (resuming what it finds), takes its
// picture and closes.
testing::Outcome LookIn(const fs::path& data, const fs::path& dir) {
  return testing::RunGame({"--screenshot", (dir / "look.png").string(), "--frames", "0", "--data-dir",
                           data.string(), "--no-stats"},
                          dir);
}

testing::Outcome RunScriptIn(const fs::path& data, const fs::path& dir, const fs::path& script) {
  return testing::RunGame({"--screenshot", (dir / "script.png").string(), "--frames", "0", "--script",
                           script.string(), "--data-dir", data.string(), "--no-stats"},
                          dir);
}

std::string SavedSnapshot(const fs::path& data) {
  std::error_code ec;
  if (!fs::exists(data / SqliteStore::kFileName, ec)) return {};
  try {
    return testing::Query(data, "SELECT snapshot FROM saved_game");
  } catch (const std::exception&) {
    return {};  // no game saved yet
  }
}

// The value of a line "NAME VALUE" of a snapshot.
std::string SnapshotValue(const std::string& snapshot, const std::string& name) {
  for (const std::string& line : testing::Lines(snapshot)) {
    if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
  }
  return {};
}

// What the resume line says of a saved game in progress.
std::string ResumeLine(const std::string& snapshot) {
  return std::string(kResumed) + SnapshotValue(snapshot, "gameState") + ", " +
         SnapshotValue(snapshot, "plays") + " plays, bank \xC2\xA3" + SnapshotValue(snapshot, "bank") + ")";
}

bool InProgress(const std::string& snapshot) {
  const std::string state = SnapshotValue(snapshot, "gameState");
  return !snapshot.empty() && state != "StartScreen" && state != "GameOver";
}

TEST(SavedGame, ARunWithoutAScriptResumesTheGameInProgress) {
  const fs::path dir = testing::FreshDir("saved_resume"), data = dir / "data";
  const fs::path script = WriteScript(dir, "mid.ft", "seed 4\npress SpinReels\nframes 30\nset bank 7\n");
  const testing::Outcome set = RunScriptIn(data, dir, script);
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err.find(kResumed), std::string::npos) << "a script run resumed a saved game";
  const std::string saved = SavedSnapshot(data);
  ASSERT_TRUE(InProgress(saved));

  const testing::Outcome look = LookIn(data, dir);
  ASSERT_EQ(look.status, 0) << look.err;
  EXPECT_EQ(look.err, ResumeLine(saved) + "\n");
  EXPECT_NE(ResumeLine(saved).find("Spinning, 19 plays, bank \xC2\xA3"
                                   "7"),
            std::string::npos);
  EXPECT_EQ(look.out, "saved " + (dir / "look.png").string() + " in state Spinning\n");
  // Nothing was played, so the game closes exactly as it was resumed.
  EXPECT_EQ(SavedSnapshot(data), saved);
}

TEST(SavedGame, ScriptsStartFromTheirOwnGame) {
  const fs::path dir = testing::FreshDir("saved_script"), data = dir / "data";
  ASSERT_EQ(RunScriptIn(data, dir, WriteScript(dir, "mid.ft", "press SpinReels\nframes 30\n")).status, 0);
  const testing::Outcome again =
      RunScriptIn(data, dir, WriteScript(dir, "fresh.ft", "expect gameState StartScreen\nexpect plays 20\n"));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
}

// A finished game is not resumed: the next run shows the start screen, and
// the finished game is first in the recall.
TEST(SavedGame, AFinishedGameStartsANewOneAndJoinsTheRecall) {
  const fs::path dir = testing::FreshDir("saved_finished"), data = dir / "data";
  const fs::path script = WriteScript(dir, "whole.ft",
                                      "seed 11\nplay\nget bank\nget tally.bestWin\nget tally.featuresWon\n"
                                      "get tally.jackpotsWon\n");
  const testing::Outcome played = RunScriptIn(data, dir, script);
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::string> got = testing::Lines(played.out);
  ASSERT_GE(got.size(), 4u);
  auto value = [&got](int i) {
    return got[static_cast<std::size_t>(i)].substr(got[static_cast<std::size_t>(i)].find("= ") + 2);
  };

  const testing::Outcome look = LookIn(data, dir);
  EXPECT_EQ(look.err, "");
  EXPECT_EQ(look.out, "saved " + (dir / "look.png").string() + " in state StartScreen\n");
  EXPECT_EQ(
      testing::Query(data, "SELECT bank, best_win, features, jackpots FROM recent_games ORDER BY id DESC"),
      value(0) + "|" + value(1) + "|" + value(2) + "|" + value(3));
  EXPECT_EQ(testing::Query(data, "SELECT value FROM records WHERE key = 'GamesPlayed'"), "1");
}

// The finished game's row keeps its record, written in the game over's
// transaction, and --export-recent writes it out without a window; a file
// whose recall predates records gains the column, its old rows without one.
TEST(SavedGame, AFinishedGameKeepsItsRecordForExport) {
  const fs::path dir = testing::FreshDir("saved_record"), data = dir / "data";
  fs::create_directories(data);
  {
    testing::Database db(data);
    db.Exec(
        "CREATE TABLE recent_games (id INTEGER PRIMARY KEY AUTOINCREMENT, ended_at INTEGER NOT NULL, "
        "bank INTEGER NOT NULL, best_win INTEGER NOT NULL, features INTEGER NOT NULL, jackpots INTEGER NOT "
        "NULL)");
    db.Exec("INSERT INTO recent_games (ended_at, bank, best_win, features, jackpots) VALUES (1, 5, 5, 1, 0)");
  }
  const testing::Outcome played =
      RunScriptIn(data, dir, WriteScript(dir, "whole.ft", "seed 12\nplay\nget bank\n"));
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string bank =
      played.out.substr(played.out.find("= ") + 2, played.out.find('\n') - played.out.find("= ") - 2);

  const std::string stored = testing::Query(data, "SELECT record FROM recent_games ORDER BY id DESC LIMIT 1");
  EXPECT_EQ(stored.rfind("fruit-trails record 1\n", 0), 0u) << stored.substr(0, 80);
  EXPECT_NE(stored.find("\nresult "), std::string::npos);
  const std::string result = stored.substr(stored.find("\nresult ") + 8);
  EXPECT_EQ(result.substr(result.find(' ') + 1, bank.size() + 1), bank + " ") << result;

  const fs::path file = dir / "last.rec";
  const testing::Outcome exported = testing::RunGame(
      {"--export-recent", "1", "--export-file", file.string(), "--data-dir", data.string()}, dir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "wrote the record of game 1 of the recall to " + file.string() + "\n");
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, stored);

  const testing::Outcome old = testing::RunGame(
      {"--export-recent", "2", "--export-file", (dir / "old.rec").string(), "--data-dir", data.string()},
      dir);
  EXPECT_EQ(old.status, 1);
  EXPECT_EQ(old.err,
            "fruit-trails: game 2 of the recall finished before games were recorded: it has no record\n");
  EXPECT_FALSE(fs::exists(dir / "old.rec"));
  const testing::Outcome none = testing::RunGame(
      {"--export-recent", "3", "--export-file", (dir / "none.rec").string(), "--data-dir", data.string()},
      dir);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "fruit-trails: the recall holds 2 finished games; there is no game 3\n");
}

TEST(SavedGame, TheRecallKeepsTheLastTenGames) {
  const fs::path dir = testing::FreshDir("saved_ten"), data = dir / "data";
  std::string script;
  for (int game = 0; game < 12; ++game) {
    script +=
        "press SpinReels\nset bank " + std::to_string(100 + game) + "\nset gameState GoToGameOver\nframe\n";
  }
  ASSERT_EQ(RunScriptIn(data, dir, WriteScript(dir, "twelve.ft", script)).status, 0);
  testing::Database db(data);
  const std::vector<std::string> banks = db.Rows("SELECT bank FROM recent_games ORDER BY id DESC");
  ASSERT_EQ(banks.size(), 10u);
  for (std::size_t i = 0; i < banks.size(); ++i) EXPECT_EQ(banks[i], std::to_string(111 - i));
  // The records' own table is as it always was.
  EXPECT_EQ(db.Rows("SELECT value FROM records WHERE key = 'GamesPlayed'"), std::vector<std::string>{"12"});
}

int StoredGamesPlayed(const fs::path& data) {
  const std::string v = testing::Query(data, "SELECT value FROM records WHERE key = 'GamesPlayed'");
  return v.empty() ? 0 : std::stoi(v);
}

void ReplaceSavedSnapshot(const fs::path& data, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / SqliteStore::kFileName).string().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE saved_game SET snapshot = ?1", -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(SavedGame, ARefusedSnapshotIsMovedAsideAndANewGameStarts) {
  const fs::path dir = testing::FreshDir("saved_refused"), data = dir / "data";
  ASSERT_EQ(RunScriptIn(data, dir, WriteScript(dir, "mid.ft", "press SpinReels\nframes 30\n")).status, 0);
  std::string damaged = SavedSnapshot(data);
  ASSERT_FALSE(damaged.empty());
  damaged[damaged.find("plays 19")] = 'P';
  ReplaceSavedSnapshot(data, damaged);
  const testing::Outcome look = LookIn(data, dir);
  ASSERT_EQ(look.status, 0) << look.err;
  const std::vector<std::string> lines = testing::Lines(look.err);
  ASSERT_EQ(lines.size(), 1u) << look.err;
  EXPECT_EQ(lines[0].rfind(
                "fruit-trails: the saved game cannot be resumed (the snapshot's checksum does not match: "
                "it is damaged); it was moved to " +
                    data.string() + "/saved-game-refused-",
                0),
            0u)
      << lines[0];
  EXPECT_EQ(look.out, "saved " + (dir / "look.png").string() + " in state StartScreen\n");
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(data)) {
    if (e.path().filename().string().rfind("saved-game-refused-", 0) == 0) aside.push_back(e.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(testing::ReadFile(aside[0]), damaged);
  // The new game took the refused one's place.
  EXPECT_EQ(SnapshotValue(SavedSnapshot(data), "gameState"), "StartScreen");
}

// Two whole games on a file whose saved game's tables another hand has
// left in shapes the game cannot use: the records of both are saved, the
// table is moved aside or mended once, reported in one line, and the recall
// keeps the games that follow.
TEST(SavedGame, TablesOfTheWrongShapeNeverCostTheRecords) {
  struct Case {
    const char* name;
    const char* setup;
    const char* line;   // how the one line reporting it starts
    const char* aside;  // the name the table is moved to starts so (none: mended in place)
    int recallRows;     // after the two games
  };
  const std::string moved = "fruit-trails: the table ";
  const Case cases[] = {
      {"view", "CREATE VIEW saved_game AS SELECT 1 AS slot, 'x' AS snapshot", "saved_game",
       "saved_game_aside_", 2},
      {"other_version",
       "CREATE TABLE recent_games (id INTEGER PRIMARY KEY, ended_at INTEGER NOT NULL, score INTEGER NOT "
       "NULL);"
       "INSERT INTO recent_games VALUES (1, 5, 7)",
       "recent_games", "recent_games_aside_", 2},
      {"unfilled_column",
       "CREATE TABLE saved_game (slot INTEGER PRIMARY KEY, snapshot TEXT NOT NULL, owner TEXT NOT NULL)",
       "saved_game", "saved_game_aside_", 2},
      {"refusing_trigger",
       "CREATE TABLE recent_games (id INTEGER PRIMARY KEY AUTOINCREMENT, ended_at INTEGER NOT NULL, bank "
       "INTEGER "
       "NOT NULL, best_win INTEGER NOT NULL, features INTEGER NOT NULL, jackpots INTEGER NOT NULL);"
       "CREATE TRIGGER no_more BEFORE INSERT ON recent_games BEGIN SELECT RAISE(ABORT, 'no more games'); END",
       "recent_games", "recent_games_aside_", 2},
      {"recall_at_its_end",
       "CREATE TABLE recent_games (id INTEGER PRIMARY KEY AUTOINCREMENT, ended_at INTEGER NOT NULL, bank "
       "INTEGER "
       "NOT NULL, best_win INTEGER NOT NULL, features INTEGER NOT NULL, jackpots INTEGER NOT NULL);"
       "INSERT INTO recent_games VALUES (9223372036854775807, 5, 42, 0, 0, 0)",
       "the recall's numbering", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testing::FreshDir(std::string("saved_shape_") + c.name), data = dir / "data";
    fs::create_directories(data);
    {
      testing::Database db(data);
      db.Exec(c.setup);
    }
    std::string script;
    for (int game = 0; game < 2; ++game)
      script +=
          "press SpinReels\nset bank " + std::to_string(60 + game) + "\nset gameState GoToGameOver\nframe\n";
    const testing::Outcome run = RunScriptIn(data, dir, WriteScript(dir, "two.ft", script));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = testing::Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    const std::string start = c.aside != nullptr ? moved + c.line : std::string("fruit-trails: ") + c.line;
    EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
    EXPECT_EQ(StoredGamesPlayed(data), 2);

    testing::Database db(data);
    const std::vector<std::string> banks = db.Rows("SELECT bank FROM recent_games ORDER BY id DESC");
    ASSERT_EQ(banks.size(), static_cast<std::size_t>(c.recallRows));
    EXPECT_EQ(banks[0], "61");
    EXPECT_EQ(banks[1], "60");
    if (c.aside != nullptr) {
      EXPECT_NE(lines[0].find(std::string("; moved it to ") + c.aside), std::string::npos) << lines[0];
      EXPECT_EQ(
          db.Rows(std::string("SELECT name FROM sqlite_master WHERE name LIKE '") + c.aside + "%'").size(),
          1u);
    } else {
      // The game kept before is still the oldest, its place kept.
      EXPECT_EQ(banks.back(), "42");
    }
    // The next run finds the tables sound and says nothing.
    const testing::Outcome look = LookIn(data, dir);
    EXPECT_EQ(look.err, "");
  }
}

// Figures the recall cannot show are left out of it and reported once,
// never shown cut to 32 bits (4294967301 as 5).
TEST(SavedGame, TheRecallLeavesOutFiguresItCannotShow) {
  const fs::path dir = testing::FreshDir("saved_recall_wide"), data = dir / "data";
  ASSERT_EQ(RunScriptIn(data, dir,
                        WriteScript(dir, "one.ft",
                                    "press SpinReels\nset bank 9\nset gameState GoToGameOver\nframe\n"))
                .status,
            0);
  {
    testing::Database db(data);
    db.Exec(
        "INSERT INTO recent_games (ended_at, bank, best_win, features, jackpots) VALUES (7, 4294967301, 0, "
        "0, 0)");
    db.Exec(
        "INSERT INTO recent_games (ended_at, bank, best_win, features, jackpots) VALUES (8, 3, 'lots', 0, "
        "0)");
  }
  testing::Reports reports;
  SqliteStore store(data.string(), reports.reporter());
  SavedGame saved(data.string(), &store, reports.reporter());
  ASSERT_EQ(saved.recent().size(), 1u);
  EXPECT_EQ(saved.recent()[0].bank, 9);
  EXPECT_EQ(reports.Lines(), std::vector<std::string>{"the recall in " + store.path() +
                                                      " has 2 games it cannot show (best_win \"lots\", ...); "
                                                      "left out of it"});
}

// A huge refused saved game, once moved into a file of its own, gives its
// room in the records' file back.
TEST(SavedGame, AHugeRefusedSnapshotGivesItsRoomBack) {
  const fs::path dir = testing::FreshDir("saved_huge"), data = dir / "data";
  ASSERT_EQ(RunScriptIn(data, dir, WriteScript(dir, "mid.ft", "press SpinReels\nframes 30\n")).status, 0);
  ReplaceSavedSnapshot(data, std::string(16 << 20, 'x'));
  const fs::path file = data / SqliteStore::kFileName;
  ASSERT_GT(fs::file_size(file), 16u << 20);
  const testing::Outcome look = LookIn(data, dir);
  ASSERT_EQ(look.status, 0) << look.err;
  EXPECT_EQ(testing::Lines(look.err).size(), 1u) << look.err;
  EXPECT_LT(fs::file_size(file), 1u << 20);
}

// A copy of the game started without waiting for it. It is killed however
// the test leaves it, so that a failed assertion leaves no copy playing on
// (and loading the machine) after the test.
class Spawned {
 public:
  Spawned(const std::vector<std::string>& args, const fs::path& dir)
      : pid_(testing::StartGame(args, dir / "spawned-out.txt", dir / "spawned-err.txt")) {}
  ~Spawned() { Kill(); }
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    testing::WaitForGame(pid_);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

// Waits until the spawned copy has saved a game that `accept` takes.
template <typename Accept>
bool WaitForSave(const fs::path& data, Accept accept) {
  for (int i = 0; i < 800; ++i) {
    if (accept(SavedSnapshot(data))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

bool WaitForSavedGame(const fs::path& data) { return WaitForSave(data, InProgress); }

// A game in progress begun after a finished one: the new game a script left
// waiting once its whole game is over, saved as long as the copy runs.
bool NewGameAfterAFinishedOne(const std::string& snapshot) {
  return InProgress(snapshot) && std::atoi(SnapshotValue(snapshot, "gamesPlayed").c_str()) > 0;
}

TEST(SavedGame, TwoCopiesNeverResumeTheSameGame) {
  const fs::path dir = testing::FreshDir("saved_two_copies"), data = dir / "data";
  const fs::path forever = WriteScript(dir, "long.ft", "press SpinReels\nframes 30\nframes 100000000\n");
  Spawned first({"--screenshot", (dir / "first.png").string(), "--frames", "0", "--script", forever.string(),
                 "--data-dir", data.string(), "--no-stats"},
                dir);
  ASSERT_TRUE(WaitForSavedGame(data));
  const testing::Outcome second = LookIn(data, dir);
  first.Kill();
  EXPECT_EQ(second.err, "fruit-trails: another copy of the game is playing on " + data.string() +
                            "; this one plays a new game, not kept\n");
  EXPECT_EQ(second.out, "saved " + (dir / "look.png").string() + " in state StartScreen\n");
  // Once the first copy is gone, its game is there to resume.
  const testing::Outcome after = LookIn(data, dir);
  EXPECT_EQ(after.err.rfind(kResumed, 0), 0u) << after.err;
}

// Whole games set up by scripts and resumed games left idling, each killed at
// a random moment: every run without a script resumes the game last saved,
// and the records and the recall only ever grow, together.
TEST(SavedGame, KilledAtRandomMomentsResumesTheLastSavedGame) {
  const fs::path dir = testing::FreshDir("saved_kill"), data = dir / "data";
  std::mt19937 rng(20261224);
  int lastGamesPlayed = 0;
  int resumed = 0;
  for (int round = 0; round < 10; ++round) {
    const bool scripted = round % 2 == 0;
    // A whole game, then a new one left waiting for the player.
    const fs::path script = WriteScript(
        dir, "round.ft",
        "seed " + std::to_string(round) + "\nplay\npress SpinReels\nplay Idle\nframes 100000000\n");
    std::vector<std::string> args = {"--screenshot", (dir / "killed.png").string(), "--data-dir",
                                     data.string(), "--no-stats"};
    if (scripted) {
      args.insert(args.end(), {"--frames", "0", "--script", script.string()});
    } else {
      args.insert(args.end(), {"--frames", "2000000"});
    }
    Spawned copy(args, dir);
    // The first round is killed only once it has saved the new game it leaves
    // waiting, so that a slow build (sanitizers, a busy machine) still has a
    // game to resume: a kill during the first game could fall between its
    // game over and the next save, and leave only a finished game. Every
    // kill falls at a random moment after that.
    if (round == 0) {
      ASSERT_TRUE(WaitForSave(data, NewGameAfterAFinishedOne)) << "the first round never saved its new game";
    }
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 1500)(rng)));
    copy.Kill();

    const int gamesPlayed = StoredGamesPlayed(data);
    EXPECT_GE(gamesPlayed, lastGamesPlayed) << "round " << round << ": the records went back";
    lastGamesPlayed = gamesPlayed;
    if (gamesPlayed > 0) {
      EXPECT_EQ(testing::Query(data, "SELECT max(id) FROM recent_games"), std::to_string(gamesPlayed))
          << "round " << round << ": the records and the recall disagree";
    }
    const std::string saved = SavedSnapshot(data);
    const testing::Outcome look = LookIn(data, dir);
    ASSERT_EQ(look.status, 0) << look.err;
    if (InProgress(saved)) {
      ++resumed;
      EXPECT_EQ(look.err, ResumeLine(saved) + "\n") << "round " << round;
    } else {
      EXPECT_EQ(look.err, "") << "round " << round;
    }
    EXPECT_EQ(StoredGamesPlayed(data), gamesPlayed) << "round " << round << ": resuming wrote the records";
  }
  EXPECT_GT(resumed, 0) << "no round left a game in progress to resume";
}

}  // namespace
}  // namespace ft::desktop

namespace ft::desktop {
namespace {

std::string Recall(const fs::path& data) {
  return testing::Query(data,
                        "SELECT id, ended_at, bank, best_win, features, jackpots, record FROM recent_games");
}
std::string Records(const fs::path& data) { return testing::Query(data, "SELECT key, value FROM records"); }

// A copy killed while it replays a game from the recall leaves the records,
// the recall and the saved game as they were: a replay writes none of them,
// and the game in progress resumes. The watched game idles long enough that
// its replay is still going when the kill comes, on any build.
TEST(SavedGame, AKillDuringAReplayLeavesTheRecallAndTheGameInProgress) {
  const fs::path dir = testing::FreshDir("saved_kill_replay"), data = dir / "data";
  ASSERT_EQ(
      RunScriptIn(data, dir,
                  WriteScript(dir, "long.ft", "seed 5\npress SpinReels\nplay Idle\nframes 5000000\nplay\n"))
          .status,
      0);
  ASSERT_EQ(RunScriptIn(data, dir, WriteScript(dir, "mid.ft", "seed 6\npress SpinReels\nframes 30\n")).status,
            0);
  const std::string saved = SavedSnapshot(data), recall = Recall(data), records = Records(data);
  ASSERT_TRUE(InProgress(saved));
  ASSERT_NE(recall.find("fruit-trails record"), std::string::npos);

  Spawned copy({"--screenshot", (dir / "watching.png").string(), "--watch-recent", "1", "--frames",
                "100000000", "--data-dir", data.string(), "--no-stats"},
               dir);
  bool watching = false;
  for (int i = 0; i < 2000 && !watching; ++i) {
    watching = testing::ReadFile(dir / "spawned-out.txt").find("watching game 1") != std::string::npos;
    if (!watching) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  copy.Kill();
  ASSERT_TRUE(watching) << testing::ReadFile(dir / "spawned-err.txt");

  EXPECT_EQ(SavedSnapshot(data), saved);
  EXPECT_EQ(Recall(data), recall);
  EXPECT_EQ(Records(data), records);
  const testing::Outcome look = LookIn(data, dir);
  EXPECT_EQ(look.err, ResumeLine(saved) + "\n");
}

}  // namespace
}  // namespace ft::desktop

namespace ft::desktop {
namespace {

// EXPORT in the recall writes the chosen game's record into the data
// directory, named after when it ended, and says where; a game without a
// record, or a directory that cannot be written, is said in one line.
TEST(SavedGame, ExportingARecalledGameWritesItsRecordAndNamesTheFile) {
  const fs::path dir = testing::FreshDir("export_recalled");
  fs::create_directories(dir);
  const view::FinishedGame game{1'766'553'660, 23, 10, 2, 0, "fruit-trails record 1\n...\n"};
  const std::time_t ended = static_cast<std::time_t>(game.endedAt);
  std::tm local{};
  ASSERT_NE(localtime_r(&ended, &local), nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string file = (dir / ("fruit-trails-" + std::string(stamp) + ".rec")).string();

  EXPECT_EQ(ExportRecalledGame(dir.string(), game), "wrote the game's record to " + file);
  EXPECT_EQ(testing::ReadFile(file), game.record);
  view::FinishedGame old = game;
  old.record.clear();
  EXPECT_EQ(ExportRecalledGame(dir.string(), old),
            "this game finished before games were recorded: it has no record");
  const std::string missing = (dir / "no" / "such").string();
  EXPECT_EQ(ExportRecalledGame(missing, game),
            "cannot write the game's record to " + missing + "/fruit-trails-" + stamp + ".rec");
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace ft::desktop
