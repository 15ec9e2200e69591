#include "frontends/desktop/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/desktop/tests/support.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;

struct Reports {
  std::vector<std::string> lines;
  Reporter reporter() {
    return [this](std::string_view l) { lines.emplace_back(l); };
  }
};

TEST(SqliteStore, RecordsSurviveARestart) {
  const fs::path dir = testing::FreshDir("store_restart");
  Reports reports;
  {
    SqliteStore store(dir.string(), reports.reporter());
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("HighScore"), 0);  // absent reads 0
    store.SetInt("HighScore", 250);
    store.SetInt("GamesPlayed", 3);
    store.SetInt("GamesPlayed", 4);
    store.SetInt("Debt", -17);
  }
  SqliteStore again(dir.string(), reports.reporter());
  EXPECT_EQ(again.GetInt("HighScore"), 250);
  EXPECT_EQ(again.GetInt("GamesPlayed"), 4);
  EXPECT_EQ(again.GetInt("Debt"), -17);
  EXPECT_EQ(again.GetInt("TotalJackpots"), 0);
  EXPECT_TRUE(reports.lines.empty());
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
  SqliteStore store(dir.string(), reports.reporter());
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("is damaged"), std::string::npos) << reports.lines[0];
  EXPECT_NE(reports.lines[0].find("started fresh records"), std::string::npos) << reports.lines[0];
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(reports.lines[0].find(aside[0].string()), std::string::npos);
  EXPECT_EQ(testing::ReadFile(aside[0]), original);  // nothing of it is lost

  ASSERT_TRUE(store.persistent());
  EXPECT_EQ(store.GetInt("HighScore"), 0);
  store.SetInt("HighScore", 9);
  EXPECT_EQ(SqliteStore(dir.string(), reports.reporter()).GetInt("HighScore"), 9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedRecords, ::testing::Values("garbage", "foreign_table"));

TEST(SqliteStore, AnUnusableDirectoryIsReportedOnceAndPlayGoesOnInMemory) {
  const fs::path dir = testing::FreshDir("store_unusable");
  std::ofstream(dir / "a-file") << "not a directory";
  const fs::path inside = dir / "a-file" / "records";
  Reports reports;
  SqliteStore store(inside.string(), reports.reporter());
  EXPECT_FALSE(store.persistent());
  store.SetInt("HighScore", 40);
  store.SetInt("GamesPlayed", 1);
  EXPECT_EQ(store.GetInt("HighScore"), 40);
  EXPECT_EQ(store.GetInt("GamesPlayed"), 1);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find(inside.string()), std::string::npos);
  EXPECT_NE(reports.lines[0].find("stay in memory"), std::string::npos);
}

// A write that meets the file held by another copy of the game waits
// briefly, reports, keeps the value, and saves it with the next write.
TEST(SqliteStore, ABusyFileIsReportedAndTheValueSavedLater) {
  const fs::path dir = testing::FreshDir("store_busy");
  Reports reports;
  SqliteStore store(dir.string(), reports.reporter(), 50);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / SqliteStore::kFileName).string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("HighScore", 77);
  EXPECT_EQ(store.GetInt("HighScore"), 77);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("is busy"), std::string::npos);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store.SetInt("GamesPlayed", 2);
  EXPECT_TRUE(store.persistent());
  SqliteStore reread(dir.string(), reports.reporter());
  EXPECT_EQ(reread.GetInt("HighScore"), 77);
  EXPECT_EQ(reread.GetInt("GamesPlayed"), 2);
  EXPECT_EQ(reports.lines.size(), 1u);
}

// Two copies of the game writing their records at the same moment: every
// write of both arrives.
TEST(SqliteStore, TwoProcessesWritingAtOnceLoseNothing) {
  const fs::path dir = testing::FreshDir("store_two_processes");
  {
    SqliteStore create(dir.string(), [](std::string_view) {});
  }
  constexpr int kWrites = 150;
  std::vector<pid_t> children;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t pid = fork();
    if (pid == 0) {
      bool reported = false;
      SqliteStore store(dir.string(), [&](std::string_view) { reported = true; });
      for (int i = 0; i < kWrites; ++i) {
        store.SetInt("copy" + std::to_string(copy) + "_" + std::to_string(i), i + 1);
        // Each copy also reads back what the other wrote, as a game does.
        store.GetInt("copy" + std::to_string(1 - copy) + "_" + std::to_string(i));
      }
      _exit(reported || !store.persistent() ? 1 : 0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer met a problem";
  }
  SqliteStore store(dir.string(), [](std::string_view) {});
  int present = 0;
  for (int copy = 0; copy < 2; ++copy) {
    for (int i = 0; i < kWrites; ++i) {
      present += store.GetInt("copy" + std::to_string(copy) + "_" + std::to_string(i)) == i + 1 ? 1 : 0;
    }
  }
  EXPECT_EQ(present, 2 * kWrites);
}

}  // namespace
}  // namespace ft::desktop
