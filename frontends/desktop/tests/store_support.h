#pragma once
// What the records store's tests share: the records file read and written
// behind the store's back with SQLite itself, a second holder of the file,
// and the lines the store reports.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/desktop/report.h"
#include "frontends/desktop/sqlite_store.h"

namespace ft::desktop::testing {

// Key to value as SQL writes it: 12, or 'text' for a value that is not a number.
using Records = std::map<std::string, std::string>;

class Database {
 public:
  explicit Database(const std::filesystem::path& dir) {
    const std::string file = (dir / SqliteStore::kFileName).string();
    // What the tests write behind the store's back needs no waiting for the
    // disk. A handle is made even when the file cannot be opened; it is
    // closed before the error is thrown, since no destructor will.
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK || sqlite3_busy_timeout(db_, 10000) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
      const std::string why = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + file + ": " + why);
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error != nullptr ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error(sql + ": " + why);
    }
  }
  // Every row of a query, its columns joined by '|'.
  std::vector<std::string> Rows(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    std::vector<std::string> rows;
    int rc = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const unsigned char* text = sqlite3_column_text(stmt, c);
        if (c > 0) row += '|';
        row += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

inline void WriteRecords(const std::filesystem::path& dir, const Records& records) {
  Database db(dir);
  db.Exec("BEGIN IMMEDIATE");
  db.Exec("CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  for (const auto& [key, value] : records)
    db.Exec("INSERT OR REPLACE INTO records (key, value) VALUES ('" + key + "', " + value + ")");
  db.Exec("COMMIT");
}

inline Records FileRecords(const std::filesystem::path& dir) {
  Database db(dir);
  Records out;
  for (const std::string& row : db.Rows("SELECT key, quote(value) FROM records")) {
    const std::size_t bar = row.find('|');
    out[row.substr(0, bar)] = row.substr(bar + 1);
  }
  return out;
}

inline std::string Query(const std::filesystem::path& dir, const std::string& sql) {
  Database db(dir);
  const std::vector<std::string> rows = db.Rows(sql);
  return rows.empty() ? std::string() : rows.front();
}

// Another copy of the game holding the file: nothing else may read or write
// it until Release.
class Holder {
 public:
  explicit Holder(const std::filesystem::path& dir) : db_(dir) { db_.Exec("BEGIN EXCLUSIVE"); }
  ~Holder() { Release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  void Release() {
    if (held_) db_.Exec("COMMIT");
    held_ = false;
  }

 private:
  Database db_;
  bool held_ = true;
};

// The lines a store reports, from whichever thread reports them.
class Reports {
 public:
  Reporter reporter() {
    return [this](std::string_view l) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.emplace_back(l);
    };
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace ft::desktop::testing
