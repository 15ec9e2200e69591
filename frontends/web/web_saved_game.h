#pragma once
// The game in progress and the last finished games in the browser's
// storage, each under a key of its own beside the records: a reloaded page,
// a tab closed and opened again or a tab the browser discarded in the
// background goes on with the game where it was.
//
// The snapshot is saved after every press, at most once a second while
// anything changes, when the page is hidden and when it goes away; the
// frame that ends a game saves it with the finished game at once, in the
// same step as the records. One tab at a time keeps the game. Where the
// browser has locks shared by its tabs, the tab that holds the saved game's
// lock keeps it, for as long as the tab lives; elsewhere a tab holds a claim
// in storage that it renews every second and gives up when the page goes
// away, and a tab that finds a live claim plays a new game that is not kept.
// Standard library only, so it is tested natively.

#include <functional>
#include <string>
#include <vector>

#include "frontends/view/recall.h"
#include "frontends/web/web_store.h"
#include "game/game.h"

namespace ft::web {

// The browser's lock on the saved game (shared by every tab and window of
// the browser's profile), asked for by the page before the game starts and
// held until the page lets it go.
class GameLock {
 public:
  enum class State { Missing, Held, Taken };
  virtual ~GameLock() = default;
  // Missing where the browser has no such locks.
  virtual State state() = 0;
  virtual void Release() = 0;
};

class WebSavedGame {
 public:
  static constexpr std::string_view kSnapshotKey = "saved-game";
  static constexpr std::string_view kClaimKey = "saved-game-claim";
  static constexpr std::string_view kRecentKey = "recent-games";
  // The finished games' records, beside their list: each under the list's
  // line of its game, so that a record never joins another game.
  static constexpr std::string_view kRecordsKey = "recent-records";
  // A record longer than this is not kept (its game stays in the recall,
  // without WATCH): ten of them stay well inside a page's storage.
  static constexpr std::size_t kMostRecordBytes = 64 * 1024;
  static constexpr std::string_view kRefusedKey = "saved-game-refused-";
  // A claim not renewed for this long belongs to a tab that is gone.
  static constexpr double kClaimLapseMs = 4000;
  static constexpr double kSaveEveryMs = 1000;

  // now: milliseconds since 1970; tab: a name no other tab has; lock: the
  // browser's lock, or none where the claim in storage decides alone.
  WebSavedGame(KeyValueStorage& storage, Reporter report, std::function<double()> now, std::string tab,
               GameLock* lock = nullptr);

  bool keeping() const { return keeping_; }
  // Restores the saved game into a started game when it is a game in
  // progress; a refused snapshot is moved to a key of its own. True when
  // the game was resumed.
  bool Resume(Game& game);
  // After every frame.
  void AfterFrame(Game& game);
  // After a press and when the page is hidden: saves when anything changed.
  void SaveNow(Game& game);
  // The page goes away: saves, then lets the next page take the game.
  void Release(Game& game);
  // The page came back (from the browser's back-forward cache): it keeps the
  // game again unless another tab has taken it meanwhile.
  void Rejoin();

  // The last finished games, newest first.
  const std::vector<view::FinishedGame>& recent() const { return recent_; }

 private:
  std::string Key(std::string_view name) const;
  KeyValueStorage::Status Read(std::string_view name, std::string& value);
  void ReportTooLarge(std::string_view name, std::string_view size, std::string_view outcome);
  bool Write(std::string_view name, std::string_view value);
  void Claim();
  bool AnotherTabClaims();
  bool Renew();
  bool LockHeld() { return lock_ != nullptr && lock_->state() == GameLock::State::Held; }
  void ReadRecent();
  void ReadRecords();
  void WriteRecent();
  void Save(Game& game, bool evenIfUnchanged);

  KeyValueStorage& storage_;
  Reporter report_;
  std::function<double()> now_;
  std::string tab_;
  GameLock* lock_;
  bool keeping_ = false;
  bool faultReported_ = false;
  // The recall's list in storage could not be read: it is left as it is.
  bool recentLeftAlone_ = false;
  std::string written_;
  std::string scratch_;
  double lastSave_ = 0;
  int gamesPlayed_ = 0;
  std::vector<view::FinishedGame> recent_;
};

}  // namespace ft::web
