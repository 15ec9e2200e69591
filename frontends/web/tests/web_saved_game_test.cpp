#include "frontends/web/web_saved_game.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontends/web/tests/memory_storage.h"
#include "game/snapshot.h"
#include "players/headless_game.h"

namespace ft::web {
namespace {

using testing::MemoryStorage;
// One page of the game: its game, its saved game and the lines it reported.
struct Page {
  Page(MemoryStorage& storage, double& clock, const std::string& tab, std::uint64_t seed = 1,
       GameLock* lock = nullptr)
      : run(seed),
        saved(
            storage, [this](std::string_view l) { lines.emplace_back(l); }, [&clock] { return clock; }, tab,
            lock) {}
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      run.game.Frame(1.0f / 60);
      saved.AfterFrame(run.game);
    }
  }
  std::vector<std::string> lines;
  script::HeadlessGame run;
  WebSavedGame saved;
};

TEST(WebSavedGame, AReloadedPageResumesTheGameInProgress) {
  MemoryStorage storage;
  double clock = 1'000'000;
  std::string left;
  {
    Page first(storage, clock, "a", 5);
    ASSERT_TRUE(first.saved.keeping());
    first.run.game.Invoke(Operation::SpinReels);
    first.saved.SaveNow(first.run.game);
    first.Play(20);
    first.saved.Release(first.run.game);
    left = WriteSnapshot(first.run.game);
  }
  EXPECT_EQ(storage.At(WebSavedGame::kSnapshotKey), left);
  Page reloaded(storage, clock, "b");
  EXPECT_TRUE(reloaded.saved.Resume(reloaded.run.game));
  EXPECT_EQ(WriteSnapshot(reloaded.run.game), left);
  EXPECT_TRUE(reloaded.lines.empty());
}

// A page kept by the browser's back-forward cache keeps its game again when
// it comes back, and a page that another tab beat to it does not.
TEST(WebSavedGame, APageThatComesBackKeepsItsGameAgain) {
  MemoryStorage storage;
  double clock = 1'000'000;
  Page page(storage, clock, "a");
  page.saved.Release(page.run.game);
  EXPECT_FALSE(page.saved.keeping());
  page.saved.Rejoin();
  EXPECT_TRUE(page.saved.keeping());
  page.saved.Release(page.run.game);
  Page other(storage, clock, "b");
  page.saved.Rejoin();
  EXPECT_FALSE(page.saved.keeping());
}

TEST(WebSavedGame, OneTabAtATimeKeepsTheGame) {
  MemoryStorage storage;
  double clock = 1'000'000;
  Page first(storage, clock, "a");
  first.run.game.Invoke(Operation::SpinReels);
  first.saved.SaveNow(first.run.game);
  const std::string kept = storage.At(WebSavedGame::kSnapshotKey);

  clock += 500;
  Page second(storage, clock, "b");
  EXPECT_FALSE(second.saved.keeping());
  EXPECT_FALSE(second.saved.Resume(second.run.game));
  EXPECT_EQ(second.run.game.shared.gameState, GameState::StartScreen);
  EXPECT_EQ(second.lines, std::vector<std::string>{
                              "another tab is playing this game; this one plays a new game, not kept"});

  // The first tab went quiet in the background; a later tab takes its game,
  // and the first one, coming back, keeps it no more.
  clock += WebSavedGame::kClaimLapseMs + 1;
  Page third(storage, clock, "c");
  ASSERT_TRUE(third.saved.keeping());
  EXPECT_TRUE(third.saved.Resume(third.run.game));
  first.Play(200);
  first.saved.SaveNow(first.run.game);
  EXPECT_FALSE(first.saved.keeping());
  EXPECT_EQ(first.lines,
            std::vector<std::string>{"the game goes on in another tab; this one is no longer kept"});
  EXPECT_EQ(storage.At(WebSavedGame::kSnapshotKey), kept);
}

TEST(WebSavedGame, ARefusedSnapshotIsKeptUnderAKeyOfItsOwn) {
  MemoryStorage storage;
  double clock = 2'000'000;
  const std::string key = std::string(StoragePrefixes().back()) + std::string(WebSavedGame::kSnapshotKey);
  storage.values[key] = "plays 3\n";
  Page page(storage, clock, "a");
  EXPECT_FALSE(page.saved.Resume(page.run.game));
  const std::string aside = std::string(StoragePrefixes().back()) + "saved-game-refused-2000000";
  EXPECT_EQ(storage.values[aside], "plays 3\n");
  EXPECT_EQ(storage.values[key], "");
  ASSERT_EQ(page.lines.size(), 1u);
  EXPECT_EQ(page.lines[0],
            "the saved game cannot be resumed (not a Fruit Trails snapshot); "
            "it was kept as " +
                aside + " and a new game starts");
}

// A claim stamped ahead of the clock (the clock was set back since) is a
// lapsed one, not a tab that holds the game for hours; one a little ahead
// (another tab's renewal, a moment ago) still holds.
TEST(WebSavedGame, AClaimStampedInTheFutureIsStale) {
  MemoryStorage storage;
  const std::string claim = std::string(StoragePrefixes().back()) + std::string(WebSavedGame::kClaimKey);
  double clock = 5'000'000;
  const struct {
    double ahead;
    bool keeps;
  } cases[] = {{3'600'000, true}, {WebSavedGame::kSaveEveryMs + 1, true}, {500, false}, {0, false}};
  for (const auto& c : cases) {
    storage.values[claim] = "other " + std::to_string(static_cast<long long>(clock + c.ahead));
    Page page(storage, clock, "a");
    EXPECT_EQ(page.saved.keeping(), c.keeps) << "a claim " << c.ahead << " ms ahead";
  }
}

// A refused saved game that cannot be copied aside (the storage is full)
// stays the one copy: it is never saved over, and the line says so.
TEST(WebSavedGame, ARefusedSnapshotThatCannotBeCopiedIsNeverOverwritten) {
  MemoryStorage storage;
  double clock = 2'000'000;
  const std::string key = std::string(StoragePrefixes().back()) + std::string(WebSavedGame::kSnapshotKey);
  storage.values[key] = "plays 3\n";
  Page page(storage, clock, "a");
  storage.failWrites = true;
  EXPECT_FALSE(page.saved.Resume(page.run.game));
  storage.failWrites = false;
  page.run.game.Invoke(Operation::SpinReels);
  page.saved.SaveNow(page.run.game);
  page.Play(200);
  EXPECT_EQ(storage.values[key], "plays 3\n");
  EXPECT_FALSE(page.saved.keeping());
  const std::string aside = std::string(StoragePrefixes().back()) + "saved-game-refused-2000000";
  EXPECT_EQ(storage.values.count(aside), 0u);
  EXPECT_EQ(page.lines,
            std::vector<std::string>{"the saved game cannot be resumed (not a Fruit Trails snapshot) "
                                     "nor kept under " +
                                     aside + " (QuotaExceededError); it stays under " + key +
                                     " and this tab plays a new game, not kept"});
}

// The browser's lock as one tab sees it.
struct TabLock final : GameLock {
  explicit TabLock(State s) : held(s) {}
  State state() override { return held; }
  void Release() override { held = State::Taken; }
  State held;
};

// With the browser's lock, the lock alone says which tab keeps the game,
// whatever claim the storage holds: a live claim of another tab's (one that
// crashed a moment ago) does not stop the tab holding the lock, and a
// released or lapsed claim does not let in a tab without it. The claim in
// storage, for browsers without such locks, is left alone.
TEST(WebSavedGame, TheTabHoldingTheLockKeepsTheGame) {
  MemoryStorage storage;
  double clock = 1'000'000;
  const std::string claim = std::string(StoragePrefixes().back()) + std::string(WebSavedGame::kClaimKey);
  for (const std::string stored : {"other 1000000", "released", ""}) {
    storage.values[claim] = stored;
    TabLock held(GameLock::State::Held), taken(GameLock::State::Taken);
    Page holder(storage, clock, "a", 1, &held);
    EXPECT_TRUE(holder.saved.keeping()) << stored;
    holder.run.game.Invoke(Operation::SpinReels);
    holder.saved.SaveNow(holder.run.game);
    EXPECT_EQ(storage.At(WebSavedGame::kSnapshotKey), WriteSnapshot(holder.run.game));
    Page other(storage, clock, "b", 1, &taken);
    EXPECT_FALSE(other.saved.keeping()) << stored;
    EXPECT_EQ(other.lines, std::vector<std::string>{
                               "another tab is playing this game; this one plays a new game, not kept"});
    holder.Play(200);
    EXPECT_TRUE(holder.saved.keeping()) << stored;
    holder.saved.Release(holder.run.game);
    EXPECT_EQ(held.held, GameLock::State::Taken) << "the lock is let go with the game";
    EXPECT_EQ(storage.values[claim], stored);
  }
}

// A value too large to read reaches no part of the saved game: a saved game
// or a recall's list is left as it is (this visit keeps neither), a claim is
// replaced by this tab's. One line each.
TEST(WebSavedGame, ValuesTooLargeToReadAreLeftAsTheyAre) {
  const std::string huge(KeyValueStorage::kMaxValueBytes + 1, 'x');
  const std::string size = std::to_string(huge.size()) + " bytes";
  const std::string prefix(StoragePrefixes().back());
  const struct {
    std::string_view name;
    bool keeps;
    std::string outcome;
  } cases[] = {
      {WebSavedGame::kSnapshotKey, false, "it is left as it is and this tab plays a new game, not kept"},
      {WebSavedGame::kRecentKey, true, "it is left as it is and this visit's games are not added to it"},
      {WebSavedGame::kClaimKey, true, "this tab's claim takes its place"},
  };
  for (const auto& c : cases) {
    MemoryStorage storage;
    const std::string key = prefix + std::string(c.name);
    storage.values[key] = huge;
    double clock = 3'000'000;
    Page page(storage, clock, "a");
    EXPECT_FALSE(page.saved.Resume(page.run.game));
    EXPECT_EQ(page.saved.keeping(), c.keeps) << c.name;
    page.run.game.Invoke(Operation::SpinReels);
    page.run.game.shared.gameState = GameState::GoToGameOver;
    page.Play(1);
    page.saved.Release(page.run.game);
    if (c.name != WebSavedGame::kClaimKey) {
      EXPECT_EQ(storage.values[key], huge) << c.name;
    }
    EXPECT_EQ(page.lines, std::vector<std::string>{"the stored " + key + " is too large to read (" + size +
                                                   "); " + c.outcome});
  }
}

// Lines of the recall's list that cannot be read are left out with a word.
TEST(WebSavedGame, UnreadableRecallLinesAreReportedOnce) {
  MemoryStorage storage;
  double clock = 2'000'000;
  const std::string key = std::string(StoragePrefixes().back()) + std::string(WebSavedGame::kRecentKey);
  storage.values[key] = "100 5 2 1 0\ngarbage\n200 7 3 1 0\n1 2 3\n300 x 1 1 1\n";
  Page page(storage, clock, "a");
  ASSERT_EQ(page.saved.recent().size(), 2u);
  EXPECT_EQ(page.saved.recent()[1].bank, 7);
  EXPECT_EQ(page.lines, std::vector<std::string>{"the recall's list in " + key +
                                                 " has 3 lines it cannot read; they are left out"});
}

// The frame that ends a game saves the finished game and the game over at
// once, with the records.
TEST(WebSavedGame, TheFrameThatEndsAGameSavesItsEnd) {
  MemoryStorage storage;
  double clock = 3'000'000;
  Page page(storage, clock, "a");
  page.run.game.Invoke(Operation::SpinReels);
  page.run.game.shared.bank = 42;
  page.run.game.tally.bestWin = 9;
  page.run.game.shared.gameState = GameState::GoToGameOver;
  page.Play(1);
  ASSERT_EQ(page.run.game.shared.gameState, GameState::GameOver);
  EXPECT_EQ(storage.At(WebSavedGame::kRecentKey), "3000 42 9 0 0\n");
  EXPECT_EQ(storage.At(WebSavedGame::kSnapshotKey), WriteSnapshot(page.run.game));
  ASSERT_EQ(page.saved.recent().size(), 1u);
  clock += WebSavedGame::kClaimLapseMs + 1;
  Page next(storage, clock, "b");
  EXPECT_FALSE(next.saved.Resume(next.run.game)) << "a finished game is not resumed";
  EXPECT_EQ(next.saved.recent(), page.saved.recent());
}

// Each finished game keeps its record beside the recall's list, under that
// game's line, so that a later page can watch it again; a record that does
// not belong to a game of the list joins none, and a damaged list of records
// costs only the records, with a word.
TEST(WebSavedGame, TheFinishedGamesKeepTheirRecordsBesideTheRecall) {
  MemoryStorage storage;
  double clock = 4'000'000;
  const std::string key = std::string(StoragePrefixes().back()) + std::string(WebSavedGame::kRecordsKey);
  std::vector<view::FinishedGame> kept;
  {
    Page page(storage, clock, "a");
    for (int game = 0; game < 2; ++game) {
      page.run.game.Invoke(Operation::SpinReels);
      page.run.game.shared.gameState = GameState::GoToGameOver;
      page.Play(1);
      clock += 1000;
    }
    kept = page.saved.recent();
    page.saved.Release(page.run.game);
  }
  ASSERT_EQ(kept.size(), 2u);
  for (const view::FinishedGame& g : kept) EXPECT_EQ(g.record.rfind("fruit-trails record 1\n", 0), 0u);
  EXPECT_NE(kept[0].record, kept[1].record);
  {
    Page reloaded(storage, clock, "b");
    EXPECT_EQ(reloaded.saved.recent(), kept);
    reloaded.saved.Release(reloaded.run.game);
  }

  const std::string records = storage.values[key];
  const struct {
    const char* name;
    std::string records;
    std::size_t recorded;
    bool damaged;
  } cases[] = {
      {"another game's record", "1 2 3 4 5\n3\nabc" + records, 2, false},
      {"cut short", records.substr(0, records.size() - 10), 1, true},
      {"a size that is no number", "4004 0 0 0 0\nlots\nxyz", 0, true},
      {"none kept", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage.values[key] = c.records;
    Page page(storage, clock, "c");
    ASSERT_EQ(page.saved.recent().size(), 2u);
    std::size_t recorded = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      if (page.saved.recent()[i].record.empty()) continue;
      ++recorded;
      EXPECT_EQ(page.saved.recent()[i].record, kept[i].record);
    }
    EXPECT_EQ(recorded, c.recorded);
    EXPECT_EQ(page.lines.size(), c.damaged ? 1u : 0u);
    page.saved.Release(page.run.game);
  }
}

TEST(WebSavedGame, ARecordTooLongToKeepLeavesItsGameInTheRecall) {
  MemoryStorage storage;
  double clock = 5'000'000;
  Page page(storage, clock, "a");
  page.run.game.Invoke(Operation::SpinReels);
  // Presses that change nothing still lengthen the record.
  while (page.run.game.recorder.text().size() <= WebSavedGame::kMostRecordBytes)
    page.run.game.Invoke(Operation::HideCredits);
  page.run.game.shared.gameState = GameState::GoToGameOver;
  page.Play(1);
  ASSERT_EQ(page.saved.recent().size(), 1u);
  EXPECT_TRUE(page.saved.recent()[0].record.empty());
  EXPECT_EQ(storage.At(WebSavedGame::kRecordsKey), "");
}

// Ten long records need not fit the most the page's storage reads back:
// the newest keep theirs, the oldest games stay in the recall without.
TEST(WebSavedGame, TheRecordsKeptFitWhatTheStorageReadsBack) {
  MemoryStorage storage;
  double clock = 6'000'000;
  Page page(storage, clock, "a");
  for (int game = 0; game < 10; ++game) {
    page.run.game.Invoke(Operation::SpinReels);
    while (page.run.game.recorder.text().size() < 40 * 1024) page.run.game.Invoke(Operation::HideCredits);
    page.run.game.shared.gameState = GameState::GoToGameOver;
    page.Play(1);
    clock += 1000;
  }
  EXPECT_LE(storage.At(WebSavedGame::kRecordsKey).size(), KeyValueStorage::kMaxValueBytes);
  page.saved.Release(page.run.game);
  Page next(storage, clock, "b");
  ASSERT_EQ(next.saved.recent().size(), 10u);
  EXPECT_FALSE(next.saved.recent().front().record.empty()) << "the newest keeps its record";
  EXPECT_TRUE(next.saved.recent().back().record.empty());
  EXPECT_TRUE(next.lines.empty()) << next.lines.front();
}

}  // namespace
}  // namespace ft::web
