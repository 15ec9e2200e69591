#pragma once
// The persistent records: an SQLite database of integer keys in the player's
// data directory, shared by every copy of the game that runs on it.
//
// The game never waits for the file. Reads answer from the values last read
// from it, with this copy's own changes laid over them; changes are queued
// and a writer thread puts each group of them on the file in one
// transaction, retrying while the file is busy or failing, and re-reads the
// file now and then so that other copies' records show. A record's change is
// made on the file itself (GamesPlayed grows by one, the high score becomes
// the larger of the two), so the changes of every copy add up. A damaged file
// is moved aside at start-up; a file or directory that cannot be written
// still has its records read. Every problem is reported once, in one line,
// and whatever could not be saved by the end of the run is named.
//
// Other rows can ride on the records' transaction: Join a statement between
// BeginChanges and EndChanges (the pairs nest), and it runs inside the same
// transaction as the changes around it, so both reach the file or neither.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frontends/desktop/report.h"
#include "platform/platform.h"

struct sqlite3;

namespace ft::desktop {

struct StoreTimings {
  // How long one attempt waits for another copy holding the file.
  std::chrono::milliseconds busyWait{1000};
  // The pause before a failed write is tried again (a new change tries at once).
  std::chrono::milliseconds retryPause{250};
  // How often the records are read again to see other copies' changes.
  std::chrono::milliseconds refreshEvery{1000};
  // The least pause between two transactions of this copy, so that a copy
  // saving game after game (a headless run) leaves the file to the others
  // now and then; the changes of the pause go together in the next one.
  std::chrono::milliseconds commitGap{20};
  // How long the end of the run keeps trying to save what is still queued.
  std::chrono::milliseconds exitWait{3000};
  // The SQLite VFS to open the file through (null: the system's).
  const char* vfs = nullptr;
};

class SqliteStore final : public IntStore {
 public:
  static constexpr const char* kFileName = "records.sqlite3";

  // Work done inside a group's transaction on the writer thread. It returns
  // an SQLite result code; anything but SQLITE_OK rolls the whole group
  // back, and the group is tried again later.
  using Statement = std::function<int(sqlite3* db)>;

  SqliteStore(const std::string& directory, Reporter report, StoreTimings timings = {});
  // Finishes the run: see Finish.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;
  int AddToInt(std::string_view key, int delta) override;
  int RaiseInt(std::string_view key, int value) override;
  void BeginChanges() override;
  void EndChanges() override;
  // Adds work to the open group of changes (or makes it a group of its own);
  // `what` names it in the line that reports it unsaved.
  void Join(Statement statement, std::string what);

  // Waits until every change made so far is on the file and the records have
  // been read again after it; false if that did not happen within `limit`.
  bool Sync(std::chrono::milliseconds limit);
  // Keeps trying to save what is queued for up to the exit wait, stops the
  // writer and reports in one line what could not be saved. True if nothing
  // was lost. Later changes are not saved.
  bool Finish();

  // Once the next group of changes is on the file, the file gives back the
  // room its removed rows leave (a big refused row would keep it forever).
  void CompactAfterNextWrite();

  // Reports a line as the store's own reports are, from whichever thread.
  void Report(const std::string& line);

  const std::string& path() const { return path_; }

 private:
  struct Change {
    enum class Kind : std::uint8_t { Set, Add, Raise, Statement } kind;
    std::string key;
    std::int64_t value = 0;
    Statement statement;
  };
  using Group = std::vector<Change>;
  // What the file holds under a key, as last read.
  struct Known {
    std::int64_t value = 0;
    bool readable = true;  // false: not a whole number; left alone
  };
  using Values = std::map<std::string, Known, std::less<>>;
  enum class Outcome { Done, Busy, Failed };

  // Start-up, on the calling thread before the writer starts.
  void OpenAtStart();
  // Writer thread.
  void WriterLoop();
  Outcome EnsureOpen();
  Outcome OpenFile();
  int QuickCheck(std::string& verdict);
  int CreateTable();
  bool MoveDamagedAside(std::string_view rawReason);
  Outcome CommitGroups(const std::vector<Group>& groups, Values& after);
  int ApplyChange(const Change& change, Values& after);
  Outcome ReadAll(Values& into);
  void Learn(const Values& values);
  void CloseFile();
  void Trouble(Outcome outcome, std::string_view doing, int code);
  std::string ErrorText(int code) const;

  // Main thread, under mutex_.
  int Shown(std::string_view key) const;
  void Queue(Change change);
  std::string Unsaved() const;

  void Compact();

  const std::string directory_;
  const std::string path_;
  const Reporter report_;
  const StoreTimings timings_;
  std::mutex reportMutex_;

  // Only the writer thread (and start-up, before it) touches the file.
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  bool writerStarted_ = false;  // start-up is over
  bool troubled_ = false;       // a problem was reported and has not cleared yet
  std::set<std::string, std::less<>> reportedKeys_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the writer: new work, or stop
  std::condition_variable progress_;  // waiters in Sync and Finish
  Values known_;
  std::deque<Group> queue_;  // closed groups, oldest first, not yet on the file
  Group open_;
  int depth_ = 0;
  bool loaded_ = false;  // the records have been read from the file once
  long long refreshAsked_ = 0, refreshDone_ = 0;
  bool stopping_ = false, finished_ = false;
  bool compactWanted_ = false;
  std::chrono::steady_clock::time_point retryAt_{}, calmUntil_{}, stopBy_{};
  std::string lastProblem_;
  std::thread writer_;
};

}  // namespace ft::desktop
