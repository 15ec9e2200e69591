#include "frontends/desktop/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "frontends/desktop/tests/store_support.h"
#include "frontends/desktop/tests/support.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FileRecords;
using testing::Reports;
using testing::WriteRecords;

// Short pauses, so that the tests do not sit out a player's. A store meeting
// a file that a test holds gives up each attempt quickly (Held); otherwise it
// waits as long as a player's would, so that the moments when the test itself
// writes the file are never taken for another copy holding it.
StoreTimings Quick(std::chrono::milliseconds busyWait = 1000ms) {
  StoreTimings t;
  t.busyWait = busyWait;
  t.retryPause = 5ms;
  t.refreshEvery = 50ms;
  t.exitWait = 200ms;
  return t;
}
StoreTimings Held() { return Quick(20ms); }

TEST(SqliteStore, RecordsSurviveARestart) {
  const fs::path dir = testing::FreshDir("store_restart");
  Reports reports;
  {
    SqliteStore store(dir.string(), reports.reporter(), Quick());
    EXPECT_EQ(store.GetInt("HighScore"), 0);  // absent reads 0
    store.SetInt("HighScore", 250);
    store.SetInt("GamesPlayed", 3);
    store.SetInt("GamesPlayed", 4);
    store.SetInt("Debt", -17);
    EXPECT_EQ(store.GetInt("GamesPlayed"), 4) << "a change shows at once";
  }
  SqliteStore again(dir.string(), reports.reporter(), Quick());
  EXPECT_EQ(again.GetInt("HighScore"), 250);
  EXPECT_EQ(again.GetInt("GamesPlayed"), 4);
  EXPECT_EQ(again.GetInt("Debt"), -17);
  EXPECT_EQ(again.GetInt("TotalJackpots"), 0);
  EXPECT_TRUE(reports.Lines().empty());
}

// Each change is made on what the file holds at the moment it is written,
// not on what this copy read earlier: another copy's changes in between
// count too.
TEST(SqliteStore, ChangesAreMadeOnTheFileNotOnWhatWasRead) {
  const fs::path dir = testing::FreshDir("store_changes");
  WriteRecords(dir, {{"GamesPlayed", "100"}, {"HighScore", "90"}, {"TotalJackpots", "4"}});
  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), Quick());
  ASSERT_EQ(store.GetInt("GamesPlayed"), 100);
  // Another copy finishes games meanwhile.
  WriteRecords(dir, {{"GamesPlayed", "150"}, {"HighScore", "162"}, {"TotalJackpots", "7"}});
  {
    StoreChanges together(store);
    EXPECT_EQ(store.AddToInt("GamesPlayed", 1), 101) << "until read again, this copy knows 100";
    store.RaiseInt("HighScore", 120);
    store.AddToInt("TotalJackpots", 2);
  }
  ASSERT_TRUE(store.Sync(5s));
  EXPECT_EQ(FileRecords(dir),
            (testing::Records{{"GamesPlayed", "151"}, {"HighScore", "162"}, {"TotalJackpots", "9"}}));
  EXPECT_EQ(store.GetInt("GamesPlayed"), 151);
  EXPECT_EQ(store.GetInt("HighScore"), 162) << "the best stays the larger";
  for (const std::string& l : reports.Lines()) ADD_FAILURE() << l;
}

// Another copy's records show here without this copy asking.
TEST(SqliteStore, OtherCopiesRecordsShowAfterAWhile) {
  const fs::path dir = testing::FreshDir("store_refresh");
  Reports reports;
  SqliteStore mine(dir.string(), reports.reporter(), Quick());
  SqliteStore theirs(dir.string(), reports.reporter(), Quick());
  theirs.RaiseInt("HighScore", 300);
  ASSERT_TRUE(theirs.Sync(5s));
  ASSERT_TRUE(mine.Sync(5s));
  EXPECT_EQ(mine.GetInt("HighScore"), 300);
}

// A file that is not a database, or one of another shape, is kept aside
// under a new name and the game starts afresh with one line saying so.
class DamagedRecords : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedRecords, AreMovedAsideAndReported) {
  const fs::path dir = testing::FreshDir(std::string("store_damaged_") + GetParam());
  const fs::path file = dir / SqliteStore::kFileName;
  std::string original;
  if (std::string(GetParam()) == "garbage") {
    std::ofstream(file, std::ios::binary) << std::string(3000, '\x5a');
  } else {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE records (name TEXT, score REAL)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  original = testing::ReadFile(file);

  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), Quick());
  const std::vector<std::string> lines = reports.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is damaged"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("started fresh records"), std::string::npos) << lines[0];
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos);
  EXPECT_EQ(testing::ReadFile(aside[0]), original);  // nothing of it is lost

  EXPECT_EQ(store.GetInt("HighScore"), 0);
  store.SetInt("HighScore", 9);
  ASSERT_TRUE(store.Sync(5s));
  EXPECT_EQ(SqliteStore(dir.string(), reports.reporter(), Quick()).GetInt("HighScore"), 9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedRecords, ::testing::Values("garbage", "foreign_table"));

// A place where no directory can be made: the records last for the run, and
// the end of the run names what could not be saved.
TEST(SqliteStore, AnUnusableDirectoryIsReportedAndTheUnsavedRecordsNamed) {
  const fs::path dir = testing::FreshDir("store_unusable");
  std::ofstream(dir / "a-file") << "not a directory";
  const fs::path inside = dir / "a-file" / "records";
  Reports reports;
  SqliteStore store(inside.string(), reports.reporter(), Quick());
  store.RaiseInt("HighScore", 40);
  store.AddToInt("GamesPlayed", 1);
  store.AddToInt("GamesPlayed", 1);
  EXPECT_EQ(store.GetInt("HighScore"), 40);
  EXPECT_EQ(store.GetInt("GamesPlayed"), 2);
  EXPECT_FALSE(store.Finish());
  const std::vector<std::string> lines = reports.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(inside.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("could not save"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("HighScore at least 40, GamesPlayed +2"), std::string::npos) << lines[1];
}

// Values the game cannot count, or that are not numbers at all, are shown as
// near as the game can, reported once each, and never written smaller or
// replaced.
TEST(SqliteStore, ValuesBeyondTheGameAreReportedOnceAndNeverWrittenSmaller) {
  const fs::path dir = testing::FreshDir("store_odd_values");
  WriteRecords(dir, {{"GamesPlayed", "4294967301"},
                     {"HighScore", "2147483648"},
                     {"TotalJackpots", "'lots'"},
                     {"Volume", "-1099511627776"},
                     {"Muted", "1"}});
  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), Quick());
  const struct {
    const char* key;
    int shown;
  } shown[] = {{"GamesPlayed", INT_MAX},
               {"HighScore", INT_MAX},
               {"TotalJackpots", 0},
               {"Volume", INT_MIN},
               {"Muted", 1}};
  for (const auto& s : shown) EXPECT_EQ(store.GetInt(s.key), s.shown) << s.key;
  {
    StoreChanges together(store);
    store.RaiseInt("HighScore", 500);
    store.AddToInt("TotalJackpots", 1);
    store.AddToInt("GamesPlayed", 1);
  }
  ASSERT_TRUE(store.Sync(5s));
  ASSERT_TRUE(store.Sync(5s));  // read again: nothing is reported twice
  EXPECT_EQ(FileRecords(dir), (testing::Records{{"GamesPlayed", "4294967302"},
                                                {"HighScore", "2147483648"},
                                                {"Muted", "1"},
                                                {"TotalJackpots", "'lots'"},
                                                {"Volume", "-1099511627776"}}));
  const std::vector<std::string> lines = reports.Lines();
  ASSERT_EQ(lines.size(), 4u);
  for (const char* key : {"GamesPlayed", "HighScore", "TotalJackpots", "Volume"}) {
    int naming = 0;
    for (const std::string& l : lines) naming += l.find(std::string("\"") + key + "\"") != std::string::npos;
    EXPECT_EQ(naming, 1) << key;
  }
}

// The file held by another copy at start-up: the game starts with what it
// knows, reads the records once the file is free, and saves its own changes
// on top of them.
TEST(SqliteStore, AFileLockedAtStartUpIsReadAndWrittenOnceFree) {
  const fs::path dir = testing::FreshDir("store_locked_start");
  WriteRecords(dir, {{"GamesPlayed", "100"}, {"HighScore", "75"}});
  testing::Holder holder(dir);
  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), Held());
  EXPECT_EQ(store.GetInt("GamesPlayed"), 0) << "nothing read yet";
  {
    StoreChanges together(store);
    store.RaiseInt("HighScore", 40);
    store.AddToInt("GamesPlayed", 1);
  }
  EXPECT_FALSE(store.Sync(100ms));
  holder.Release();
  ASSERT_TRUE(store.Sync(5s));
  EXPECT_EQ(FileRecords(dir), (testing::Records{{"GamesPlayed", "101"}, {"HighScore", "75"}}));
  EXPECT_EQ(store.GetInt("GamesPlayed"), 101);
  const std::vector<std::string> lines = reports.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is busy"), std::string::npos) << lines[0];
}

// The file still held when the run ends: a few moments of trying, then one
// line naming each record that could not be saved; the file keeps its values.
TEST(SqliteStore, WhatCannotBeSavedAtTheEndIsNamed) {
  const fs::path dir = testing::FreshDir("store_locked_exit");
  WriteRecords(dir, {{"GamesPlayed", "7"}});
  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), Held());
  testing::Holder holder(dir);
  {
    StoreChanges together(store);
    store.RaiseInt("HighScore", 40);
    store.AddToInt("TotalJackpots", 0);
    store.AddToInt("GamesPlayed", 1);
  }
  store.SetInt("Volume", 60);
  store.AddToInt("GamesPlayed", 1);
  EXPECT_FALSE(store.Finish());
  holder.Release();
  const std::vector<std::string> lines = reports.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("is busy"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("HighScore at least 40, TotalJackpots +0, GamesPlayed +2, Volume = 60"),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(FileRecords(dir), (testing::Records{{"GamesPlayed", "7"}}));
}

// Rows of the front end's own joined to a group of changes are written in
// its transaction: a joined statement that fails undoes the records with it,
// and the whole group is written again.
TEST(SqliteStore, JoinedWorkSharesTheRecordsTransaction) {
  const fs::path dir = testing::FreshDir("store_joined");
  WriteRecords(dir, {{"GamesPlayed", "3"}});
  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), Quick());
  int calls = 0;
  {
    StoreChanges together(store);
    store.AddToInt("GamesPlayed", 1);
    store.Join(
        [&calls](sqlite3* db) {
          ++calls;
          const int rc = sqlite3_exec(
              db,
              "CREATE TABLE IF NOT EXISTS recall (game INTEGER);"
              "INSERT INTO recall VALUES ((SELECT value FROM records WHERE key = 'GamesPlayed'))",
              nullptr, nullptr, nullptr);
          return calls == 1 ? SQLITE_IOERR : rc;
        },
        "the game's recall");
  }
  ASSERT_TRUE(store.Sync(5s));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(FileRecords(dir), (testing::Records{{"GamesPlayed", "4"}}));
  EXPECT_EQ(testing::Query(dir, "SELECT group_concat(game) FROM recall"), "4");
  EXPECT_EQ(reports.Lines().size(), 1u) << "the failure is reported once";
}

// A data directory the player cannot write to still has records to read; the
// changes stay for the run and are named at its end. (Run as another user,
// since the file modes do not stop the superuser.)
TEST(SqliteStore, AnUnwritableDirectoryStillLoadsItsRecords) {
  const fs::path dir = testing::FreshDir("store_unwritable");
  WriteRecords(dir, {{"HighScore", "321"}, {"GamesPlayed", "12"}});
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir / SqliteStore::kFileName,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (fs::path p = dir; p != p.parent_path(); p = p.parent_path()) {
    struct stat st {};
    if (stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) chmod(p.c_str(), st.st_mode | S_IXOTH);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    std::vector<std::string> lines;
    std::mutex m;
    int status = 0;
    {
      SqliteStore store(
          dir.string(),
          [&](std::string_view l) {
            std::lock_guard<std::mutex> lock(m);
            lines.emplace_back(l);
          },
          Quick());
      if (store.GetInt("HighScore") != 321 || store.GetInt("GamesPlayed") != 12) status = 11;
      store.AddToInt("GamesPlayed", 1);
      if (store.GetInt("GamesPlayed") != 13) status = 12;
      if (store.Finish()) status = 13;
    }
    if (status == 0 && lines.size() != 2) status = 14;
    if (status == 0 && lines.back().find("GamesPlayed +1") == std::string::npos) status = 15;
    for (const std::string& l : lines) std::fprintf(stderr, "store: %s\n", l.c_str());
    _exit(status);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  fs::permissions(dir, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "10 no other user, 11 not loaded, 12 change not shown, 13 claimed saved, "
                                    "14 not two lines, 15 unsaved not named";
  EXPECT_EQ(FileRecords(dir), (testing::Records{{"GamesPlayed", "12"}, {"HighScore", "321"}}));
}

}  // namespace
}  // namespace ft::desktop
