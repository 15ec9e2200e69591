/*
 * Checks how the game's numbers and usage lines are kept in a key-value storage that several tabs
 * may share. Each test puts raw text into a MemoryStorage, drives one or more stores built over
 * it, and then compares what the game reads back with what the map holds. Stores over the same
 * storage play the part of tabs, and the lines they report are collected, because a fault should
 * be told once while play goes on. The order of reads and writes is part of what is tested: a read
 * gives the value from which a tab's next change to a count is measured.
 */
#include "frontends/web/web_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontends/web/tests/memory_storage.h"

namespace ft::web {
namespace {

using testing::MemoryStorage;
// One tab with its own store and reported lines. The reporter captures this, so a copied or moved
// Tab would still report into the old object; build it in place.
struct Tab {
  explicit Tab(MemoryStorage& storage)
      : store(storage, [this](std::string_view l) { lines.emplace_back(l); }) {}
  // Declared before store, so that it exists before the store can report and outlives it.
  std::vector<std::string> lines;
  WebStore store;
};

// The last prefix is the one written to; earlier ones are only read, as the test with two prefixes
// shows.
const std::string kPrefix(StoragePrefixes().back());

TEST(WebStore, KeepsIntegersUnderTheVersionedPrefix) {
  MemoryStorage storage;
  Tab tab(storage);
  EXPECT_EQ(tab.store.GetInt("HighScore"), 0);
  // Zero, a negative and the largest 32-bit int must all come back unchanged.
  for (const int v : {0, 1, -5, 2147483647}) {
    tab.store.SetInt("Volume", v);
    EXPECT_EQ(storage.values.at(kPrefix + "Volume"), std::to_string(v));
    // A new tab has nothing in memory, so this value can only come from the storage.
    EXPECT_EQ(Tab(storage).store.GetInt("Volume"), v);
  }
  EXPECT_TRUE(tab.lines.empty());
}

// Three ways to merge: a count adds the tab's own change, a high score keeps the larger value, and
// a setting takes the last write.
TEST(WebStore, TwoTabsAddUpTheirRecords) {
  MemoryStorage storage;
  Tab a(storage), b(storage);
  // Both start their games and read the records as the game does.
  for (Tab* t : {&a, &b}) {
    // These reads fix both tabs' starting point at 0, before either writes.
    EXPECT_EQ(t->store.GetInt("TotalJackpots"), 0);
    EXPECT_EQ(t->store.GetInt("HighScore"), 0);
  }
  b.store.SetInt("TotalJackpots", 1);
  b.store.SetInt("HighScore", 80);
  b.store.SetInt("Volume", 30);
  a.store.SetInt("TotalJackpots", 2);  // a's own count, not knowing of b's
  a.store.SetInt("HighScore", 50);
  a.store.SetInt("Volume", 60);
  // b stored 1; a went from 0 to 2, so its change of 2 is added: 1 + 2 = 3.
  EXPECT_EQ(storage.values.at(kPrefix + "TotalJackpots"), "3");
  EXPECT_EQ(storage.values.at(kPrefix + "HighScore"), "80");
  EXPECT_EQ(storage.values.at(kPrefix + "Volume"), "60");

  // The game counts games by reading and adding one; the other tab's games
  // are in what it reads.
  for (Tab* t : {&a, &b, &a}) t->store.SetInt("GamesPlayed", t->store.GetInt("GamesPlayed") + 1);
  EXPECT_EQ(storage.values.at(kPrefix + "GamesPlayed"), "3");
  // a last set 2 and has not read the count since, so 3 means one more: the stored 3 becomes 4.
  // Measuring from the merged 3 would add nothing.
  a.store.SetInt("TotalJackpots", 3);
  EXPECT_EQ(storage.values.at(kPrefix + "TotalJackpots"), "4");
}

TEST(WebStore, KeepsAValueThatDoesNotParseAndReportsItOnce) {
  for (const std::string damaged : {"abc", "", "12x", "99999999999999999999", "1.5"}) {
    MemoryStorage storage;
    storage.values[kPrefix + "HighScore"] = damaged;
    Tab tab(storage);
    EXPECT_EQ(tab.store.GetInt("HighScore"), 0) << damaged;
    tab.store.SetInt("HighScore", 40);
    EXPECT_EQ(tab.store.GetInt("HighScore"), 40) << "the visit keeps its own value";
    // A second change, so that a repeated report or a late overwrite would show.
    tab.store.SetInt("HighScore", 45);
    EXPECT_EQ(storage.values.at(kPrefix + "HighScore"), damaged) << "never overwritten";
    ASSERT_EQ(tab.lines.size(), 1u) << damaged;
    EXPECT_NE(tab.lines[0].find("HighScore is not a number"), std::string::npos) << tab.lines[0];
    // The fault belongs to one key; another key of the same tab still reaches the storage.
    tab.store.SetInt("GamesPlayed", 1);
    EXPECT_EQ(storage.values.at(kPrefix + "GamesPlayed"), "1") << "the other records are still saved";
  }
}

// A value too large to read never reaches the game: each key the page
// reads keeps it as it is, says so once, and the game goes on with its own.
TEST(WebStore, LeavesAValueTooLargeToReadAsItIs) {
  // One byte over the limit, the smallest size that is refused.
  const std::string huge(KeyValueStorage::kMaxValueBytes + 1, '7');
  for (const std::string key : {"HighScore", "GamesPlayed", "TotalJackpots", "Volume", "Muted"}) {
    MemoryStorage storage;
    storage.values[kPrefix + key] = huge;
    Tab tab(storage);
    EXPECT_EQ(tab.store.GetInt(key), 0) << key;
    tab.store.SetInt(key, 4);
    EXPECT_EQ(tab.store.GetInt(key), 4) << key;
    // Flush writes what is kept back, but must not push this tab's 4 over the large value.
    tab.store.Flush();
    EXPECT_EQ(storage.values.at(kPrefix + key), huge) << key;
    EXPECT_EQ(tab.lines, std::vector<std::string>{
                             "the stored " + key + " is too large to read (" + std::to_string(huge.size()) +
                             " bytes); it is left as it is and this visit keeps its own"});
  }
  MemoryStorage storage;
  storage.values[kPrefix + "usage"] = huge;
  Tab tab(storage);
  WebUsageLog log(tab.store, [] { return 1.0; });
  log.StartRecording();
  log.Event("game", "start", "", 0);
  log.Event("game", "over", "", 5);
  EXPECT_EQ(storage.values.at(kPrefix + "usage"), huge);
  EXPECT_EQ(tab.lines.size(), 1u);
  // Just within the limit is a value like any other.
  storage.values[kPrefix + "HighScore"] = std::string(KeyValueStorage::kMaxValueBytes, '7');
  // Exactly at the limit the text is read, and then fails as a number, hence the other message.
  EXPECT_EQ(tab.store.GetInt("HighScore"), 0);
  EXPECT_NE(tab.lines.back().find("is not a number"), std::string::npos) << tab.lines.back();
}

// Where the browser has the records' lock, a tab's records wait for it and
// are merged into what is stored when it is held; two tabs finishing games
// before either holds it still add up. Settings need no lock.
TEST(WebStore, RecordsWaitForTheLockAndAddUpUnderIt) {
  MemoryStorage storage;
  std::vector<WebStore*> waiting;  // the lock's queue, in the order asked
  // Stands in for the browser's lock: Request only queues the store, and returning true tells it
  // to wait for WriteUnderLock.
  struct Queued final : RecordsLock {
    Queued(std::vector<WebStore*>& q, WebStore& s) : queue(q), store(s) {}
    bool Request() override {
      queue.push_back(&store);
      return true;
    }
    std::vector<WebStore*>& queue;
    WebStore& store;
  };
  Tab a(storage), b(storage);
  Queued aLock(waiting, a.store), bLock(waiting, b.store);
  a.store.UseRecordsLock(aLock);
  b.store.UseRecordsLock(bLock);
  for (int round = 1; round <= 3; ++round) {
    for (Tab* t : {&a, &b}) {
      // In round 1 both tabs read 0 and set 1, as nothing is stored yet; merging the changes must
      // give 2, not 1.
      t->store.SetInt("GamesPlayed", t->store.GetInt("GamesPlayed") + 1);
      t->store.SetInt("TotalJackpots", t->store.GetInt("TotalJackpots") + round);
    }
    a.store.SetInt("Volume", 10 * round);
    EXPECT_EQ(storage.values.at(kPrefix + "Volume"), std::to_string(10 * round)) << "written at once";
    ASSERT_EQ(waiting.size(), 2u) << "one request a tab, however many changes";
    // Nothing may be stored before the lock is held; from round 2 on, the key is there from the
    // round before.
    EXPECT_EQ(storage.values.count(kPrefix + "GamesPlayed"), round == 1 ? 0u : 1u);
    // The queue is emptied before the stores write, so the next round counts only new requests.
    for (WebStore* holder : std::exchange(waiting, {})) holder->WriteUnderLock();
    EXPECT_EQ(storage.values.at(kPrefix + "GamesPlayed"), std::to_string(2 * round));
  }
  // Each round both tabs add the round's number: 2 + 4 + 6 = 12.
  EXPECT_EQ(storage.values.at(kPrefix + "TotalJackpots"), "12");
  // A page going away writes what waits at once: the lock would come too late.
  b.store.SetInt("GamesPlayed", b.store.GetInt("GamesPlayed") + 1);
  b.store.Flush();
  // Three rounds left 6; b's one more game is written without WriteUnderLock being called.
  EXPECT_EQ(storage.values.at(kPrefix + "GamesPlayed"), "7");
  EXPECT_TRUE(a.lines.empty() && b.lines.empty());
}

TEST(WebStore, PlaysOnInMemoryWhenStorageFails) {
  struct Case {
    const char* name;
    bool failReads, failWrites;
  };
  for (const Case c :
       {Case{"disabled", true, true}, Case{"full", false, true}, Case{"unreadable", true, false}}) {
    MemoryStorage storage;
    storage.values[kPrefix + "HighScore"] = "10";
    storage.failReads = c.failReads;
    storage.failWrites = c.failWrites;
    Tab tab(storage);
    // The result is not checked, since it depends on whether this case can read the stored 10.
    tab.store.GetInt("HighScore");
    tab.store.SetInt("HighScore", 70);
    tab.store.SetInt("GamesPlayed", 1);
    tab.store.SetInt("GamesPlayed", 2);
    EXPECT_EQ(tab.store.GetInt("HighScore"), 70) << c.name;
    EXPECT_EQ(tab.store.GetInt("GamesPlayed"), 2) << c.name;
    ASSERT_EQ(tab.lines.size(), 1u) << c.name;
    // Where reads fail, the read above meets the fault first, so its error is the one reported,
    // even when writes fail too.
    EXPECT_NE(tab.lines[0].find(c.failReads ? "SecurityError" : "QuotaExceededError"), std::string::npos);
    EXPECT_FALSE(tab.store.persistent());

    // Once the storage works again, Flush saves what was kept back.
    storage.failReads = storage.failWrites = false;
    tab.store.Flush();
    // Setting 1 and then 2 is a total change of 2; adding up both values would store 3.
    EXPECT_EQ(storage.values[kPrefix + "GamesPlayed"], "2") << c.name;
    EXPECT_EQ(storage.values[kPrefix + "HighScore"], "70") << c.name;
    EXPECT_EQ(tab.store.GetInt("HighScore"), 70) << c.name;
  }
}

TEST(WebStore, ReadsAnEarlierPrefixUntilTheNewOneIsWritten) {
  MemoryStorage storage;
  storage.values["ft/v1/HighScore"] = "120";
  storage.values["ft/v1/Volume"] = "40";
  WebStore store(storage, [](std::string_view) {}, {"ft/v1/", "ft/v2/"});
  EXPECT_EQ(store.GetInt("HighScore"), 120);
  store.SetInt("HighScore", 90);
  // The new prefix has no value yet, so 90 is compared with the earlier 120, and the larger is
  // written.
  EXPECT_EQ(storage.values.at("ft/v2/HighScore"), "120");
  EXPECT_EQ(storage.values.at("ft/v1/HighScore"), "120") << "the earlier version's copy is left alone";
  storage.values["ft/v2/Volume"] = "70";
  // Both prefixes now hold a volume, and the newer one's 70 wins over 40.
  EXPECT_EQ(store.GetInt("Volume"), 70);
}

TEST(WebUsageLog, KeepsWholeLinesWithinItsCap) {
  MemoryStorage storage;
  Tab tab(storage);
  // Captured by reference, so each step of the loop moves the log's clock: 2000 steps of 1 end at
  // 1700000002000.
  double now = 1'700'000'000'000;
  WebUsageLog log(tab.store, [&now] { return now; });
  log.Event("Game", "Stat", "ignored before recording starts", 1);
  EXPECT_EQ(storage.values.count(kPrefix + std::string(WebUsageLog::kKey)), 0u);
  log.StartRecording();
  for (int i = 0; i < 2000; ++i) {
    now += 1;
    log.Event("Game", "Stat", i % 2 ? "End Bank" : "Say \"hi\"\n", i);
  }
  const std::string& text = storage.values.at(kPrefix + std::string(WebUsageLog::kKey));
  EXPECT_LE(text.size(), WebUsageLog::kMaxBytes);
  // Trimming must not throw away far more than the cap demands.
  EXPECT_GT(text.size(), WebUsageLog::kMaxBytes / 2);
  ASSERT_EQ(text.back(), '\n');
  // The leading line break shows that the line before the last one ended whole.
  EXPECT_TRUE(
      text.ends_with("\n{\"time\":1700000002000,\"category\":\"Game\",\"action\":\"Stat\","
                     "\"label\":\"End Bank\",\"value\":1999}\n"));
  EXPECT_EQ(text.find("{\"time\":"), 0u) << "the oldest lines go whole";
  // The label's line break is stored as an escape, so that each event stays on one line.
  EXPECT_NE(text.find(R"("label":"Say \"hi\"\u000a")"), std::string::npos);
}

// Five events fail to be written, but only the first failure may add a line.
TEST(WebUsageLog, ReportsAFullStorageOnceAndPlaysOn) {
  MemoryStorage storage;
  storage.failWrites = true;
  Tab tab(storage);
  WebUsageLog log(tab.store, [] { return 0.0; });
  log.StartRecording();
  for (int i = 0; i < 5; ++i) log.Event("Game", "Stat", "Spins", i);
  EXPECT_EQ(tab.lines.size(), 1u);
}

}  // namespace
}  // namespace ft::web
