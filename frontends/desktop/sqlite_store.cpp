// Index of this file:
// - Names, sums and statements: TimeStamp, FreeAsideName, Prepared
// - Start-up: OpenAtStart, OpenFile, CreateTable, QuickCheck,
//   MoveDamagedAside
// - The writer thread: WriterLoop, CommitGroups, ApplyChange, ReadAll,
//   Trouble
// - The game's side: GetInt, SetInt, AddToInt, RaiseInt, BeginChanges,
//   EndChanges, Sync, Finish, Unsaved

#include "frontends/desktop/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "shell/text_format.h"

namespace ft::desktop {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelectOne = "SELECT value FROM records WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM records";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO records (key, value) VALUES (?1, ?2)";
constexpr const char* kKeptForTheRun = "; the records are kept for this run and saved when it can be written";

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// A name beside the damaged file that nothing holds yet.
std::string FreeAsideName(const std::string& path) {
  const std::string base = path + ".damaged-" + TimeStamp();
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }
bool IsDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

std::int64_t SaturatedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return sum;
}

int ToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One prepared statement, finalised however the function using it ends.
class Prepared {
 public:
  Prepared(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Prepared() { sqlite3_finalize(stmt_); }
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;
  bool ok() const { return code_ == SQLITE_OK; }
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_;
};

// The text of a value the game cannot read, for the report.
std::string ValueText(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return "nothing (NULL)";
  const unsigned char* text = sqlite3_column_text(stmt, column);
  std::string_view shown = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  if (shown.size() > 40) shown = shown.substr(0, 40);
  return QuoteForLine(shown);
}

}  // namespace

SqliteStore::SqliteStore(const std::string& directory, Reporter report, StoreTimings timings)
    : directory_(directory),
      path_((fs::path(directory) / kFileName).string()),
      report_(std::move(report)),
      timings_(timings) {
  OpenAtStart();
  writerStarted_ = true;
  writer_ = std::thread([this] { WriterLoop(); });
}

SqliteStore::~SqliteStore() { Finish(); }

void SqliteStore::Report(const std::string& line) {
  std::lock_guard<std::mutex> lock(reportMutex_);
  report_(line);
}

std::string SqliteStore::ErrorText(int code) const {
  const bool fromHandle =
      db_ != nullptr && (sqlite3_extended_errcode(db_) == code || sqlite3_errcode(db_) == code);
  return fromHandle ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
}

// --- Start-up ------------------------------------------------------------------

void SqliteStore::OpenAtStart() {
  std::error_code ec;
  fs::create_directories(directory_, ec);
  if (ec) {
    troubled_ = true;
    lastProblem_ = ec.message();
    Report("cannot keep records in " + directory_ + " (" + ec.message() + ")" + kKeptForTheRun);
    return;
  }
  Outcome opened = OpenFile();
  Values values;
  if (opened == Outcome::Done) opened = ReadAll(values);
  if (opened == Outcome::Done) {
    Learn(values);
    loaded_ = true;
  }
  if (opened == Outcome::Busy) {
    troubled_ = true;
    lastProblem_ = "busy";
    Report("the records file " + path_ +
           " is busy (another copy of the game?); its records are read and saved when it is free");
  }
  if (readOnly_ && !troubled_) {
    troubled_ = true;
    lastProblem_ = "read-only";
    Report("the records file " + path_ + " cannot be written (read-only)" + kKeptForTheRun);
  }
}

// Opens the file, moving it aside at start-up if it is damaged. A file that
// cannot be opened for writing is opened to be read.
SqliteStore::Outcome SqliteStore::OpenFile() {
  const bool atStart = !writerStarted_;
  readOnly_ = false;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, timings_.vfs);
  if (rc != SQLITE_OK) {
    CloseFile();
    rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, timings_.vfs);
    readOnly_ = true;
  }
  if (rc != SQLITE_OK) {
    if (atStart) {
      troubled_ = true;
      lastProblem_ = ErrorText(rc);
      Report("cannot open the records file " + path_ + " (" + ErrorText(rc) + ")" + kKeptForTheRun);
    }
    CloseFile();
    return Outcome::Failed;
  }
  sqlite3_busy_timeout(db_, static_cast<int>(timings_.busyWait.count()));
  if (sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;

  std::string verdict;
  rc = QuickCheck(verdict);
  // A page that could not be read is the disk's trouble, not the file's, and
  // damage is only believed when a second look agrees: the file is moved
  // aside only when it really is damaged.
  if (rc == SQLITE_OK && verdict != "ok" && verdict.find("error code=") != std::string::npos)
    rc = SQLITE_IOERR_READ;
  if (rc == SQLITE_OK && verdict != "ok") rc = QuickCheck(verdict);
  if (IsBusy(rc)) {
    CloseFile();
    return Outcome::Busy;
  }
  const bool damaged = IsDamage(rc) || (rc == SQLITE_OK && verdict != "ok");
  if (damaged && atStart) {
    const std::string reason = rc == SQLITE_OK ? verdict : ErrorText(rc);
    return MoveDamagedAside(reason) ? OpenFile() : Outcome::Failed;
  }
  if (rc != SQLITE_OK || damaged) {
    Trouble(Outcome::Failed, "read", rc == SQLITE_OK ? SQLITE_CORRUPT : rc);
    CloseFile();
    return Outcome::Failed;
  }

  if (!readOnly_) {
    rc = CreateTable();
    if (IsBusy(rc)) {
      CloseFile();
      return Outcome::Busy;
    }
    // A directory that cannot be written still lets the file be read.
    if (rc != SQLITE_OK) readOnly_ = true;
  }
  Prepared shape(db_, kSelectAll);
  if (!shape.ok() && IsBusy(shape.code())) {
    CloseFile();
    return Outcome::Busy;
  }
  if (!shape.ok() && !(readOnly_ && sqlite3_errmsg(db_) == std::string("no such table: records"))) {
    const std::string reason = std::string("not a records file: ") + sqlite3_errmsg(db_);
    if (atStart) return MoveDamagedAside(reason) ? OpenFile() : Outcome::Failed;
    CloseFile();
    return Outcome::Failed;
  }
  return Outcome::Done;
}

// Makes the records table where there is none yet, in a transaction that
// waits its turn: copies starting together on a new file would otherwise
// meet each other's locks at once, with no waiting.
int SqliteStore::CreateTable() {
  int rc = SQLITE_OK;
  {
    Prepared exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records'");
    if (!exists.ok()) return exists.code();
    rc = sqlite3_step(exists.get());
    if (rc == SQLITE_ROW) return SQLITE_OK;
    if (rc != SQLITE_DONE) return rc;
  }
  rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// The file's own check: SQLITE_OK with its verdict ("ok" when sound), or the
// error that stopped it.
int SqliteStore::QuickCheck(std::string& verdict) {
  Prepared check(db_, "PRAGMA quick_check");
  if (!check.ok()) return check.code();
  const int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  const unsigned char* text = sqlite3_column_text(check.get(), 0);
  verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  return SQLITE_OK;
}

bool SqliteStore::MoveDamagedAside(std::string_view rawReason) {
  // The verdict may run over several lines; the report keeps to one.
  std::string reason = QuoteForLine(rawReason);
  reason = reason.substr(1, reason.size() - 2);
  CloseFile();
  const std::string aside = FreeAsideName(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    troubled_ = true;
    lastProblem_ = "damaged";
    Report("the records file " + path_ + " is damaged (" + std::string(reason) +
           ") and cannot be moved aside (" + ec.message() + "); the records are kept for this run only");
    return false;
  }
  // A journal left beside it belongs to the damaged file, not to the new one.
  std::error_code journalError;
  if (fs::exists(path_ + "-journal", journalError))
    fs::rename(path_ + "-journal", aside + "-journal", journalError);
  Report("the records file " + path_ + " is damaged (" + std::string(reason) + "); moved it to " + aside +
         " and started fresh records");
  return true;
}

void SqliteStore::CloseFile() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// --- The writer thread ---------------------------------------------------------

void SqliteStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Records not read at start-up are read at once; after that every so often,
  // or when asked, unless the last read failed: then after a pause.
  auto nextRead = Clock::now() + (loaded_ ? timings_.refreshEvery : std::chrono::milliseconds(0));
  bool lastReadFailed = false;
  while (true) {
    const auto now = Clock::now();
    if (stopping_ && (queue_.empty() || now >= stopBy_)) break;
    if (!queue_.empty() && now >= retryAt_ && now >= calmUntil_) {
      const std::vector<Group> batch(queue_.begin(), queue_.end());
      lock.unlock();
      Values after;
      const Outcome outcome = CommitGroups(batch, after);
      lock.lock();
      if (outcome == Outcome::Done) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
        Learn(after);
        troubled_ = false;
        calmUntil_ = Clock::now() + timings_.commitGap;
        if (compactWanted_) {
          compactWanted_ = false;
          lock.unlock();
          Compact();
          lock.lock();
        }
      } else {
        retryAt_ = Clock::now() + timings_.retryPause;
      }
      progress_.notify_all();
      continue;
    }
    const bool readWanted = now >= nextRead || (refreshAsked_ > refreshDone_ && !lastReadFailed);
    if (readWanted && !stopping_ && (queue_.empty() || now < retryAt_ || now < calmUntil_)) {
      const long long asked = refreshAsked_;
      const bool nothingQueued = queue_.empty();
      lock.unlock();
      Values all;
      Outcome outcome = EnsureOpen();
      if (outcome == Outcome::Done) outcome = ReadAll(all);
      lock.lock();
      if (outcome == Outcome::Done) {
        known_.clear();
        Learn(all);
        loaded_ = true;
        if (nothingQueued) {
          refreshDone_ = asked;
          troubled_ = false;
        }
        nextRead = Clock::now() + timings_.refreshEvery;
        lastReadFailed = false;
      } else {
        nextRead = Clock::now() + timings_.retryPause;
        lastReadFailed = true;
      }
      progress_.notify_all();
      continue;
    }
    auto until = stopping_ ? stopBy_ : nextRead;
    if (!queue_.empty()) until = std::min(until, std::max(retryAt_, calmUntil_));
    wake_.wait_until(lock, until);
  }
  progress_.notify_all();
}

// VACUUM cannot run inside a transaction, so it runs on its own after one;
// a file that another copy holds meanwhile stays as large as it is, which
// loses nothing.
void SqliteStore::Compact() {
  if (db_ == nullptr || readOnly_) return;
  const int rc = sqlite3_exec(db_, "VACUUM", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && !IsBusy(rc))
    Report("cannot give back the room in the records file " + path_ + " (" + ErrorText(rc) +
           "); it stays as large");
}

SqliteStore::Outcome SqliteStore::EnsureOpen() {
  if (db_ != nullptr && !readOnly_) return Outcome::Done;
  // A read-only file is opened again in case it can now be written.
  CloseFile();
  std::error_code ec;
  fs::create_directories(directory_, ec);
  const Outcome opened = OpenFile();
  if (opened == Outcome::Failed) Trouble(Outcome::Failed, "open", SQLITE_CANTOPEN);
  return opened;
}

SqliteStore::Outcome SqliteStore::CommitGroups(const std::vector<Group>& groups, Values& after) {
  Outcome opened = EnsureOpen();
  if (opened != Outcome::Done && db_ == nullptr) {
    if (opened == Outcome::Busy) Trouble(Outcome::Busy, "write", SQLITE_BUSY);
    return opened;
  }
  if (readOnly_) {
    Trouble(Outcome::Failed, "write", SQLITE_READONLY);
    return Outcome::Failed;
  }
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (std::size_t g = 0; rc == SQLITE_OK && g < groups.size(); ++g) {
    for (std::size_t c = 0; rc == SQLITE_OK && c < groups[g].size(); ++c)
      rc = ApplyChange(groups[g][c], after);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Outcome::Done;
  const Outcome outcome = IsBusy(rc) ? Outcome::Busy : Outcome::Failed;
  Trouble(outcome, "write", rc);
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // After a failure the connection starts afresh: the next attempt opens the
  // file again, which also rolls back whatever the failure left half done.
  if (outcome == Outcome::Failed) CloseFile();
  return outcome;
}

// One change, made on the value the file holds now, inside the transaction.
// A value that is not a whole number is left as it is.
int SqliteStore::ApplyChange(const Change& change, Values& after) {
  if (change.kind == Change::Kind::Statement) return change.statement(db_);
  Prepared select(db_, kSelectOne);
  if (!select.ok()) return select.code();
  sqlite3_bind_text(select.get(), 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(select.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  const bool present = rc == SQLITE_ROW;
  if (present && sqlite3_column_type(select.get(), 0) != SQLITE_INTEGER) {
    const std::string shown = ValueText(select.get(), 0);
    if (reportedKeys_.insert(change.key).second) {
      Report("the record " + QuoteForLine(change.key) + " in " + path_ + " holds " + shown +
             ", not a whole number; it is left as it is and this run's changes of it are not saved");
    }
    after[change.key] = Known{0, false};
    return SQLITE_OK;
  }
  const std::int64_t stored = present ? sqlite3_column_int64(select.get(), 0) : 0;
  std::int64_t value = stored;
  switch (change.kind) {
    case Change::Kind::Set:
      value = change.value;
      break;
    case Change::Kind::Add:
      value = SaturatedSum(stored, change.value);
      break;
    case Change::Kind::Raise:
      value = std::max(stored, change.value);
      break;
    case Change::Kind::Statement:
      break;
  }
  after[change.key] = Known{value, true};
  if (present && value == stored && change.kind != Change::Kind::Set) return SQLITE_OK;
  if (!present && change.kind == Change::Kind::Raise && value == stored) return SQLITE_OK;
  Prepared upsert(db_, kUpsert);
  if (!upsert.ok()) return upsert.code();
  sqlite3_bind_text(upsert.get(), 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(upsert.get(), 2, value);
  rc = sqlite3_step(upsert.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteStore::Outcome SqliteStore::ReadAll(Values& into) {
  Prepared all(db_, kSelectAll);
  int rc = all.code();
  if (!all.ok() && readOnly_ && sqlite3_errmsg(db_) == std::string("no such table: records"))
    return Outcome::Done;
  while (all.ok() && (rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(all.get(), 0);
    if (key == nullptr) continue;
    const std::string name = reinterpret_cast<const char*>(key);
    if (sqlite3_column_type(all.get(), 1) == SQLITE_INTEGER) {
      into[name] = Known{sqlite3_column_int64(all.get(), 1), true};
      continue;
    }
    into[name] = Known{0, false};
    if (reportedKeys_.insert(name).second) {
      Report("the record " + QuoteForLine(name) + " in " + path_ + " holds " + ValueText(all.get(), 1) +
             ", not a whole number; it is left as it is and this run's changes of it are not saved");
    }
  }
  if (rc == SQLITE_DONE) return Outcome::Done;
  const Outcome outcome = IsBusy(rc) ? Outcome::Busy : Outcome::Failed;
  Trouble(outcome, "read", rc);
  if (outcome == Outcome::Failed) CloseFile();
  return outcome;
}

// Takes in values read from the file (under mutex_ once the writer runs). A
// value beyond what the game counts is reported once; it shows as the
// nearest the game can count and is never written smaller.
void SqliteStore::Learn(const Values& values) {
  for (const auto& [key, known] : values) {
    known_[key] = known;
    const bool outOfRange = known.readable && (known.value > std::numeric_limits<int>::max() ||
                                               known.value < std::numeric_limits<int>::min());
    if (outOfRange && reportedKeys_.insert(key).second) {
      Report("the record " + QuoteForLine(key) + " in " + path_ + " is " + std::to_string(known.value) +
             ", beyond what the game counts; it shows as " + std::to_string(ToInt(known.value)) +
             " and is never written smaller");
    }
  }
}

// Reports the first problem of a spell of them; a write that gets through
// ends the spell.
void SqliteStore::Trouble(Outcome outcome, std::string_view doing, int code) {
  const std::string reason =
      outcome == Outcome::Busy ? "busy: another copy of the game holds it" : ErrorText(code);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lastProblem_ = reason;
  }
  if (troubled_) return;
  troubled_ = true;
  if (outcome == Outcome::Busy) {
    Report("the records file " + path_ +
           " is busy (another copy of the game?); the records are saved when it is free");
  } else {
    Report("cannot " + std::string(doing) + " the records file " + path_ + " (" + reason + ")" +
           kKeptForTheRun);
  }
}

// --- The game's side -----------------------------------------------------------

// The file's value as last read, with this copy's unsaved changes laid over it.
int SqliteStore::Shown(std::string_view key) const {
  auto known = known_.find(key);
  std::int64_t value = known != known_.end() ? known->second.value : 0;
  auto apply = [&](const Group& group) {
    for (const Change& c : group) {
      if (c.kind == Change::Kind::Statement || c.key != key) continue;
      if (c.kind == Change::Kind::Set) value = c.value;
      if (c.kind == Change::Kind::Add) value = SaturatedSum(value, c.value);
      if (c.kind == Change::Kind::Raise) value = std::max(value, c.value);
    }
  };
  for (const Group& group : queue_) apply(group);
  apply(open_);
  return ToInt(value);
}

void SqliteStore::Queue(Change change) {
  if (finished_) return;
  if (depth_ > 0) {
    open_.push_back(std::move(change));
    return;
  }
  queue_.push_back(Group{std::move(change)});
  retryAt_ = Clock::now();
  wake_.notify_one();
}

int SqliteStore::GetInt(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Shown(key);
}

void SqliteStore::SetInt(std::string_view key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Queue(Change{Change::Kind::Set, std::string(key), value, {}});
}

int SqliteStore::AddToInt(std::string_view key, int delta) {
  std::lock_guard<std::mutex> lock(mutex_);
  Queue(Change{Change::Kind::Add, std::string(key), delta, {}});
  return Shown(key);
}

int SqliteStore::RaiseInt(std::string_view key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Queue(Change{Change::Kind::Raise, std::string(key), value, {}});
  return Shown(key);
}

void SqliteStore::Join(Statement statement, std::string what) {
  std::lock_guard<std::mutex> lock(mutex_);
  Queue(Change{Change::Kind::Statement, std::move(what), 0, std::move(statement)});
}

void SqliteStore::BeginChanges() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++depth_;
}

void SqliteStore::EndChanges() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (depth_ == 0 || --depth_ > 0 || open_.empty()) return;
  Group group;
  group.swap(open_);
  if (finished_) return;
  queue_.push_back(std::move(group));
  retryAt_ = Clock::now();
  wake_.notify_one();
}

void SqliteStore::CompactAfterNextWrite() {
  std::lock_guard<std::mutex> lock(mutex_);
  compactWanted_ = true;
}

bool SqliteStore::Sync(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (finished_) return queue_.empty();
  const long long target = ++refreshAsked_;
  retryAt_ = Clock::now();
  wake_.notify_one();
  return progress_.wait_for(lock, limit, [&] { return refreshDone_ >= target && queue_.empty(); });
}

bool SqliteStore::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return queue_.empty();
    if (!open_.empty()) queue_.push_back(std::move(open_));
    open_.clear();
    depth_ = 0;
    stopping_ = true;
    stopBy_ = Clock::now() + timings_.exitWait;
    retryAt_ = Clock::now();
    wake_.notify_one();
  }
  if (writer_.joinable()) writer_.join();
  std::string unsaved, problem;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    unsaved = Unsaved();
    problem = lastProblem_;
  }
  CloseFile();
  if (unsaved.empty()) return true;
  Report("could not save to the records file " + path_ + " (" + problem + "): " + unsaved);
  return false;
}

// What the queued changes would have done, one entry a key, in the order
// first changed.
std::string SqliteStore::Unsaved() const {
  struct Entry {
    std::string key;
    bool set = false, raise = false;
    std::int64_t added = 0, value = 0;
    bool statement = false;
  };
  std::vector<Entry> entries;
  for (const Group& group : queue_) {
    for (const Change& c : group) {
      auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.key == c.key; });
      if (e == entries.end()) e = entries.insert(entries.end(), Entry{c.key});
      switch (c.kind) {
        case Change::Kind::Set:
          e->set = true;
          e->value = c.value;
          break;
        case Change::Kind::Add:
          if (e->set) {
            e->value = SaturatedSum(e->value, c.value);
          } else {
            e->added = SaturatedSum(e->added, c.value);
          }
          break;
        case Change::Kind::Raise:
          e->value = e->set || e->raise ? std::max(e->value, c.value) : c.value;
          e->raise = !e->set;
          break;
        case Change::Kind::Statement:
          e->statement = true;
          break;
      }
    }
  }
  std::string out;
  for (const Entry& e : entries) {
    if (!out.empty()) out += ", ";
    out += e.key;
    if (e.statement) continue;
    if (e.set) {
      out += " = " + std::to_string(e.value);
    } else if (e.raise) {
      out += " at least " + std::to_string(e.value);
    } else {
      out += (e.added >= 0 ? " +" : " ") + std::to_string(e.added);
    }
  }
  return out;
}

}  // namespace ft::desktop
