#pragma once
// The game in progress and the last finished games, kept in tables of their
// own in the records' file, beside the records and never in their table.
//
// The game in progress is saved as a snapshot after every press, at most once
// a second while anything changes, and when the window is hidden or closed;
// a run without a script resumes it. The frame that writes the records at
// game over writes the snapshot and the finished game in the same
// transaction, so a game resumed after a kill never writes its records twice.
// One copy of the game at a time keeps the saved game: it holds a lock on a
// file beside the records for as long as it runs, and a second copy plays a
// new game that is not kept.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/desktop/report.h"
#include "frontends/desktop/sqlite_store.h"
#include "frontends/view/recall.h"
#include "game/game.h"

namespace ft::desktop {

using view::FinishedGame;

// A finished game of the recall with its record (docs/game-records.md),
// empty for a game finished before records were kept.
struct RecentGame {
  FinishedGame game;
  std::string record;
};

// The last finished games in the records' file at path, newest first; none
// when there is no file.
std::vector<RecentGame> ReadRecentGames(const std::string& path);

class SavedGame {
 public:
  static constexpr const char* kLockFile = "saved-game.lock";
  // The finished games kept: as many as the recall shows.
  static constexpr std::size_t kRecentGames = view::RecallPanels::kRows;

  // store may be null (records kept in memory): then nothing is saved.
  SavedGame(const std::string& directory, SqliteStore* store, Reporter report);
  ~SavedGame();
  SavedGame(const SavedGame&) = delete;
  SavedGame& operator=(const SavedGame&) = delete;

  // True when this copy keeps the saved game.
  bool keeping() const { return lock_ >= 0; }

  // Restores the saved game into a started game when it is a game in
  // progress; a snapshot that is refused is moved into a file of its own and
  // reported in one line. True when the game was resumed.
  bool Resume(Game& game);

  // Around every frame: a frame that writes the records writes the snapshot
  // and the finished game with them; otherwise the snapshot is saved at most
  // once a second, when it changed.
  void BeforeFrame(const Game& game);
  void AfterFrame(Game& game);
  // Saves now when anything changed: after a press, when hidden or closed.
  void SaveNow(Game& game);

  // The last finished games, newest first.
  const std::vector<FinishedGame>& recent() const { return recent_; }

  // What the store's writer thread keeps of the saved game's tables.
  struct Tables;

 private:
  bool Claim();
  void ReadRecent();
  // Puts the snapshot's row on the store's writer, in the open group of
  // changes if there is one.
  void Queue(const std::string& snapshot);
  void MoveAside(const std::string& snapshot, const std::string& reason);
  void Finished(const Game& game);

  std::string directory_;
  std::string path_;
  SqliteStore* store_;
  Reporter report_;
  int lock_ = -1;
  std::string written_;  // the snapshot last put on the writer
  std::string scratch_;
  std::chrono::steady_clock::time_point lastSave_ = std::chrono::steady_clock::now();
  int gamesPlayedBefore_ = 0;
  bool frameOpen_ = false;
  std::vector<FinishedGame> recent_;
  std::shared_ptr<Tables> tables_;
};

}  // namespace ft::desktop
