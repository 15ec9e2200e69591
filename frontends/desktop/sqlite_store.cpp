#include "frontends/desktop/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace ft::desktop {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM records WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO records (key, value) VALUES (?1, ?2)";
constexpr const char* kStayInMemory = "; this run's records stay in memory";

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

}  // namespace

SqliteStore::SqliteStore(const std::string& directory, Reporter report, int busyMs)
    : directory_(directory),
      path_((fs::path(directory) / kFileName).string()),
      report_(std::move(report)),
      busyMs_(busyMs) {
  std::error_code ec;
  fs::create_directories(directory_, ec);
  if (ec) {
    report_("cannot keep records in " + directory_ + " (" + ec.message() + ")" + kStayInMemory);
    return;
  }
  Opened opened = Open();
  if (opened == Opened::Damaged) opened = Open();
  if (opened != Opened::Ok) Close();
}

SqliteStore::~SqliteStore() {
  if (db_ != nullptr && !pending_.empty()) FlushPending();
  Close();
}

bool SqliteStore::IsDamage(int code) const {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SqliteStore::LastError() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }

SqliteStore::Opened SqliteStore::Open() {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    report_("cannot open the records file " + path_ + " (" + LastError() + ")" + kStayInMemory);
    Close();
    return Opened::Failed;
  }
  sqlite3_busy_timeout(db_, busyMs_);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
  }
  const std::string checkError = LastError();
  sqlite3_finalize(check);
  if (IsDamage(rc)) {
    return MoveDamagedAside(checkError) ? Opened::Damaged : Opened::Failed;
  }
  if (rc != SQLITE_OK) {
    report_("cannot read the records file " + path_ + " (" + checkError + ")" + kStayInMemory);
    return Opened::Failed;
  }
  if (verdict != "ok") {
    return MoveDamagedAside(verdict) ? Opened::Damaged : Opened::Failed;
  }

  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (IsDamage(rc)) {
    return MoveDamagedAside(LastError()) ? Opened::Damaged : Opened::Failed;
  }
  const bool readOnly = (rc & 0xff) == SQLITE_READONLY;
  if (rc != SQLITE_OK && !readOnly) {
    report_("cannot use the records file " + path_ + " (" + LastError() + ")" + kStayInMemory);
    return Opened::Failed;
  }
  if (!Prepare()) {
    // A database of someone else's shape: not records this game can read.
    return MoveDamagedAside("not a records file: " + LastError()) ? Opened::Damaged : Opened::Failed;
  }
  LoadAll();
  if (readOnly) {
    GiveUpFile("cannot write to the records file " + path_ + " (it is read-only)");
    return Opened::Failed;
  }
  return Opened::Ok;
}

bool SqliteStore::Prepare() {
  return sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK;
}

void SqliteStore::LoadAll() {
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM records", -1, &all, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(all) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(all, 0);
    if (key != nullptr) memory_[reinterpret_cast<const char*>(key)] = sqlite3_column_int(all, 1);
  }
  sqlite3_finalize(all);
}

bool SqliteStore::MoveDamagedAside(std::string_view reason) {
  Close();
  const std::string aside = FreeAsideName(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    report_("the records file " + path_ + " is damaged (" + std::string(reason) +
            ") and cannot be moved aside (" + ec.message() + ")" + kStayInMemory);
    return false;
  }
  // A journal left beside it belongs to the damaged file, not to the new one.
  std::error_code journalError;
  if (fs::exists(path_ + "-journal", journalError))
    fs::rename(path_ + "-journal", aside + "-journal", journalError);
  report_("the records file " + path_ + " is damaged (" + std::string(reason) + "); moved it to " + aside +
          " and started fresh records");
  return true;
}

void SqliteStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  select_ = upsert_ = nullptr;
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::GiveUpFile(std::string_view what) {
  report_(std::string(what) + kStayInMemory);
  Close();
}

int SqliteStore::GetInt(std::string_view key) {
  if (auto p = pending_.find(key); p != pending_.end()) return p->second;
  auto known = memory_.find(key);
  if (db_ != nullptr) {
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    int value = 0;
    if (rc == SQLITE_ROW) value = sqlite3_column_int(select_, 0);
    sqlite3_reset(select_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
      if (known != memory_.end()) {
        known->second = value;
      } else if (rc == SQLITE_ROW) {
        memory_.emplace(std::string(key), value);
      }
      return value;
    }
    // Busy: the last value seen will do for this read.
    if ((rc & 0xff) != SQLITE_BUSY)
      GiveUpFile("cannot read the records file " + path_ + " (" + LastError() + ")");
  }
  return known != memory_.end() ? known->second : 0;
}

void SqliteStore::SetInt(std::string_view key, int value) {
  if (auto known = memory_.find(key); known != memory_.end()) {
    known->second = value;
  } else {
    memory_.emplace(std::string(key), value);
  }
  if (db_ == nullptr) return;
  if (auto p = pending_.find(key); p != pending_.end()) {
    p->second = value;
  } else {
    pending_.emplace(std::string(key), value);
  }
  if (FlushPending()) return;
  if (db_ != nullptr && !busyReported_) {
    busyReported_ = true;
    report_("the records file " + path_ + " is busy (another copy of the game?); keeping " +
            std::string(key) + " to save with the next record");
  }
}

// Writes every pending value in one transaction; false if the file stayed
// busy (the values stay pending) or failed (the file is given up).
bool SqliteStore::FlushPending() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (const auto& [key, value] : pending_) {
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 2, value);
      rc = sqlite3_step(upsert_);
      sqlite3_reset(upsert_);
      if (rc != SQLITE_DONE) break;
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      const std::string error = LastError();
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      if ((rc & 0xff) != SQLITE_BUSY) {
        GiveUpFile("cannot write to the records file " + path_ + " (" + error + ")");
        return false;
      }
      return false;
    }
    pending_.clear();
    busyReported_ = false;
    return true;
  }
  if ((rc & 0xff) != SQLITE_BUSY)
    GiveUpFile("cannot write to the records file " + path_ + " (" + LastError() + ")");
  return false;
}

}  // namespace ft::desktop
