#pragma once
// The persistent records: an SQLite database of integer keys in the player's
// data directory. Every write is its own transaction and every read goes to
// the file, so a second copy of the game running at the same time sees the
// other's records and neither loses a write. Whatever goes wrong with the
// file is reported once and play goes on, with the records kept in memory.

#include <map>
#include <string>
#include <string_view>

#include "frontends/desktop/report.h"
#include "platform/platform.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ft::desktop {

class SqliteStore final : public IntStore {
 public:
  static constexpr const char* kFileName = "records.sqlite3";

  // busyMs is how long a write waits for another copy of the game that holds
  // the file before it gives up and reports.
  SqliteStore(const std::string& directory, Reporter report, int busyMs = 1000);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;

  // False once the records live in memory only, for the rest of the run.
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  enum class Opened { Ok, Damaged, Failed };
  Opened Open();
  bool Prepare();
  bool IsDamage(int code) const;
  // Renames the damaged file out of the way; false if it cannot be moved.
  bool MoveDamagedAside(std::string_view reason);
  void LoadAll();
  bool Write(std::string_view key, int value);
  bool FlushPending();
  void GiveUpFile(std::string_view what);
  void Close();
  std::string LastError() const;

  std::string directory_;
  std::string path_;
  Reporter report_;
  int busyMs_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  // Every value read or written; the whole store once the file is given up.
  std::map<std::string, int, std::less<>> memory_;
  // Writes that met a busy file, saved with the next write that gets through.
  std::map<std::string, int, std::less<>> pending_;
  bool busyReported_ = false;
};

}  // namespace ft::desktop
