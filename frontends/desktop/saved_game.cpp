#include "frontends/desktop/saved_game.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "game/snapshot.h"
#include "shell/text_format.h"

namespace ft::desktop {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveSnapshot = "INSERT OR REPLACE INTO saved_game (slot, snapshot) VALUES (1, ?1)";
constexpr const char* kForgetSnapshot = "DELETE FROM saved_game WHERE snapshot = ?1";
constexpr const char* kForgetAnySnapshot = "DELETE FROM saved_game";
constexpr const char* kAddFinished =
    "INSERT INTO recent_games (ended_at, bank, best_win, features, jackpots) VALUES (?1, ?2, ?3, ?4, ?5)";
// The game's record beside its figures (docs/game-records.md). A recall made
// before games were recorded gains the column, its rows keeping none (NULL),
// so the column is not one the table must have.
constexpr const char* kAddRecorded =
    "INSERT INTO recent_games (record, ended_at, bank, best_win, features, jackpots) VALUES (?1, ?2, ?3, ?4, "
    "?5, ?6)";
constexpr const char* kHasRecordColumn = "SELECT record FROM recent_games LIMIT 0";
constexpr const char* kAddRecordColumn = "ALTER TABLE recent_games ADD COLUMN record TEXT";
// Both keep and read as many finished games as the recall shows.
constexpr const char* kKeepRecent =
    "DELETE FROM recent_games WHERE id NOT IN (SELECT id FROM recent_games ORDER BY id DESC LIMIT ?1)";
constexpr const char* kReadSnapshot = "SELECT snapshot FROM saved_game WHERE slot = 1";
std::string ReadRecordedSql() {
  return "SELECT ended_at, bank, best_win, features, jackpots, record FROM recent_games ORDER BY id DESC "
         "LIMIT " +
         std::to_string(SavedGame::kRecentGames);
}
std::string ReadRecentSql() {
  return "SELECT ended_at, bank, best_win, features, jackpots FROM recent_games ORDER BY id DESC LIMIT " +
         std::to_string(SavedGame::kRecentGames);
}
constexpr int kReadBusyMs = 2000;
// A refused snapshot bigger than this leaves enough free pages behind that
// the file is compacted once it is gone.
constexpr std::size_t kCompactAfter = 1 << 20;

// Failures of the disk or of memory, not of a table: the whole change is
// tried again later, as the records' own failures are.
bool IsPassing(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
      return true;
    default:
      return false;
  }
}

// Runs one statement with its values bound: text, or whole numbers.
int Execute(sqlite3* db, const char* sql, const std::string* text,
            std::initializer_list<std::int64_t> numbers = {}) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  int index = 1;
  if (text != nullptr)
    sqlite3_bind_text(st, index++, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  for (std::int64_t n : numbers) sqlite3_bind_int64(st, index++, n);
  rc = sqlite3_step(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + '"';
}

// The rows of a query with at most one value bound, each as its columns' texts.
int Select(sqlite3* db, const std::string& sql, const std::string* bound,
           std::vector<std::vector<std::string>>& rows) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  if (bound != nullptr)
    sqlite3_bind_text(st, 1, bound->data(), static_cast<int>(bound->size()), SQLITE_STATIC);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const unsigned char* text = sqlite3_column_text(st, c);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      if (sqlite3_column_type(st, c) == SQLITE_NULL) row.back() = "\x01NULL";
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string DatedSuffix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &local);
  return buf;
}

// One of the saved game's tables as this version of the game writes it. A
// table of another shape in its place (a file from another version, a view,
// a column the game does not fill) would make every group of changes it
// rides on fail, the records' with them: it is moved aside under a dated
// name, and the game's own table made anew.
struct Table {
  const char* name;
  const char* create;
  const char* key;                   // the INTEGER PRIMARY KEY column
  std::vector<const char*> columns;  // every column the game writes or reads
};

const Table kSavedGameTable{"saved_game",
                            "CREATE TABLE IF NOT EXISTS saved_game (slot INTEGER PRIMARY KEY CHECK (slot = "
                            "1), snapshot TEXT NOT NULL)",
                            "slot",
                            {"slot", "snapshot"}};
const Table kRecentGamesTable{
    "recent_games",
    "CREATE TABLE IF NOT EXISTS recent_games (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "ended_at INTEGER NOT NULL, bank INTEGER NOT NULL, best_win INTEGER NOT NULL, "
    "features INTEGER NOT NULL, jackpots INTEGER NOT NULL, record TEXT)",
    "id",
    {"id", "ended_at", "bank", "best_win", "features", "jackpots"}};

// Why the table in `table`'s place is not one the game can use, or "" when
// it is; an SQLite error code when the file could not be asked.
int WrongShape(sqlite3* db, const Table& table, std::string& wrong, std::string& type) {
  std::vector<std::vector<std::string>> found;
  const std::string name = table.name;
  int rc = Select(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", &name, found);
  if (rc != SQLITE_OK) return rc;
  if (found.empty()) return SQLITE_OK;
  type = found.front().front();
  if (type != "table") {
    wrong = "a " + type + " in its place";
    return SQLITE_OK;
  }
  std::vector<std::vector<std::string>> columns;
  rc =
      Select(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", &name, columns);
  if (rc != SQLITE_OK) return rc;
  for (const char* want : table.columns) {
    auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c[0] == want; });
    if (it == columns.end()) {
      wrong = std::string("no column ") + want;
      return SQLITE_OK;
    }
    if (std::string_view(want) == table.key && ((*it)[4] != "1" || (*it)[1] != "INTEGER")) {
      wrong = std::string("its ") + want + " is not its whole-number key";
      return SQLITE_OK;
    }
  }
  for (const auto& c : columns) {
    const bool ours =
        std::any_of(table.columns.begin(), table.columns.end(), [&](const char* w) { return c[0] == w; });
    if (!ours && c[2] == "1" && c[3] == "\x01NULL") {
      wrong = "a column " + c[0] + " the game does not fill";
      return SQLITE_OK;
    }
  }
  return SQLITE_OK;
}

// A name for the table moved aside that nothing in the file has yet.
int FreeAsideName(sqlite3* db, const std::string& base, std::string& name) {
  name = base;
  for (int n = 2;; ++n) {
    std::vector<std::vector<std::string>> found;
    const int rc = Select(db, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", &name, found);
    if (rc != SQLITE_OK || found.empty()) return rc;
    name = base + "_" + std::to_string(n);
  }
}

// Moves what stands in the table's place aside: a table is renamed, keeping
// its rows; anything else (a view) has its definition kept in a table of
// that name and is dropped.
int MoveTableAside(sqlite3* db, const Table& table, const std::string& type, std::string& aside) {
  int rc = FreeAsideName(db, std::string(table.name) + "_aside_" + DatedSuffix(), aside);
  if (rc != SQLITE_OK) return rc;
  if (type == "table")
    return Exec(db, "ALTER TABLE " + QuoteName(table.name) + " RENAME TO " + QuoteName(aside));
  rc = Exec(db, "CREATE TABLE " + QuoteName(aside) + " (type TEXT, name TEXT, definition TEXT)");
  if (rc == SQLITE_OK)
    rc = Exec(db, "INSERT INTO " + QuoteName(aside) +
                      " SELECT type, name, sql FROM sqlite_master WHERE name = '" + table.name +
                      "' COLLATE NOCASE");
  if (rc == SQLITE_OK) rc = Exec(db, "DROP " + type + " " + QuoteName(table.name));
  return rc;
}

// The recall's key at its largest takes no more rows: the games kept are
// numbered again from 1, in their order.
int Renumber(sqlite3* db, const Table& table) {
  const std::string name = QuoteName(table.name);
  std::vector<std::vector<std::string>> top;
  std::vector<std::vector<std::string>> sequence;
  int rc = Select(db, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'", nullptr, sequence);
  if (rc != SQLITE_OK) return rc;
  // The key last given counts as well as the largest kept: with AUTOINCREMENT
  // a key is never given twice.
  std::string sql = "SELECT max(" + std::string(table.key) + ") AS m FROM " + name;
  if (!sequence.empty())
    sql = "SELECT max(m) FROM (" + sql + " UNION ALL SELECT seq FROM sqlite_sequence WHERE name = '" +
          table.name + "')";
  rc = Select(db, sql, nullptr, top);
  if (rc != SQLITE_OK) return rc;
  if (top.empty() || top[0][0] != std::to_string(std::numeric_limits<std::int64_t>::max()))
    return SQLITE_DONE;
  rc = Exec(db, "CREATE TEMP TABLE ft_recall_kept AS SELECT * FROM " + name + " ORDER BY id");
  if (rc == SQLITE_OK) rc = Exec(db, "DELETE FROM " + name);
  if (rc == SQLITE_OK && !sequence.empty())
    rc = Exec(db, "DELETE FROM sqlite_sequence WHERE name = '" + std::string(table.name) + "'");
  if (rc == SQLITE_OK) {
    // Every column the table has, so that nothing a later version keeps is lost.
    std::vector<std::vector<std::string>> columns;
    rc = Select(db, "SELECT name FROM pragma_table_info('" + std::string(table.name) + "') WHERE pk = 0",
                nullptr, columns);
    std::string all;
    for (const auto& c : columns) all += (all.empty() ? "" : ", ") + QuoteName(c[0]);
    if (rc == SQLITE_OK)
      rc = Exec(db, "INSERT INTO " + name + " (" + all + ") SELECT " + all +
                        " FROM temp.ft_recall_kept ORDER BY id");
  }
  Exec(db, "DROP TABLE IF EXISTS temp.ft_recall_kept");
  return rc;
}

// A connection that only reads, for start-up; null when there is no file.
// It opens the file for writing all the same, so that it can roll back what
// a copy of the game killed in the middle of a write left behind.
class Reader {
 public:
  explicit Reader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Close();
    if (db_ != nullptr) sqlite3_busy_timeout(db_, kReadBusyMs);
  }
  ~Reader() { Close(); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Steps through the rows of sql; false when the table is not there yet.
  template <typename Row>
  bool Rows(const char* sql, Row row) {
    sqlite3_stmt* st = nullptr;
    if (db_ == nullptr || sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return true;
  }

 private:
  void Close() {
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* db_ = nullptr;
};

std::string Describe(const Game& game) {
  const SharedState& s = game.shared;
  return std::string(StateName(s.gameState)) + ", " + std::to_string(s.plays) + " plays, bank \xC2\xA3" +
         std::to_string(s.bank);
}

// A name for the refused snapshot's file that no earlier one has.
fs::path FreeRefusedName(const std::string& directory) {
  const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  for (int n = 0;; ++n) {
    std::string name = "saved-game-refused-";
    name += stamp;
    if (n > 0) {
      name += '-';
      name += std::to_string(n);
    }
    name += ".txt";
    const fs::path p = fs::path(directory) / name;
    if (!fs::exists(p, ec)) return p;
  }
}

}  // namespace

// What the writer thread knows of the saved game's tables: a problem with
// one is reported once a run.
struct SavedGame::Tables {
  SqliteStore* store;
  std::string path;
  bool reported[2] = {false, false};
  bool compact = false;  // a big refused snapshot is being removed
};

namespace {

// Makes sure `table` is one the game can use, then does `write` on it inside
// a savepoint. Whatever is wrong with the table is mended (moved aside, or
// numbered again) and the write tried once more; a write that still fails is
// left out, so that the records' own change beside it is saved all the same.
// Only the disk's and memory's failures fail the group.
int KeepWriting(sqlite3* db, SavedGame::Tables& tables, const Table& table,
                const std::function<int(sqlite3*)>& write,
                const std::function<void(sqlite3*)>& leftOut = {}) {
  const bool isRecall = &table == &kRecentGamesTable;
  bool& reported = tables.reported[isRecall ? 1 : 0];
  auto tell = [&](const std::string& line) {
    if (!reported) tables.store->Report(line);
    reported = true;
  };
  auto moveAside = [&](const std::string& type, const std::string& why) {
    std::string aside;
    int rc = MoveTableAside(db, table, type, aside);
    if (rc == SQLITE_OK) rc = Exec(db, table.create);
    if (rc == SQLITE_OK)
      tell("the table " + std::string(table.name) + " in " + tables.path + " is not one this game can use (" +
           why + "); moved it to " + aside + " and made it anew");
    return rc;
  };

  std::string wrong, type, why;
  int rc = WrongShape(db, table, wrong, type);
  if (rc == SQLITE_OK) rc = wrong.empty() ? Exec(db, table.create) : moveAside(type, wrong);
  // The recall's key at its end would fail the insert with SQLITE_FULL, which
  // rolls back the whole transaction, the records' change too: it is seen to
  // before.
  if (rc == SQLITE_OK && isRecall) {
    rc = Renumber(db, table);
    if (rc == SQLITE_OK)
      tell("the recall's numbering in " + tables.path +
           " had come to its end; its games are numbered again from 1");
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  for (int attempt = 0; rc == SQLITE_OK || !IsPassing(rc); ++attempt) {
    if (rc == SQLITE_OK) rc = Exec(db, "SAVEPOINT ft_saved_game");
    if (rc != SQLITE_OK) break;
    rc = write(db);
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
    if (rc != SQLITE_OK) Exec(db, "ROLLBACK TO ft_saved_game");
    const int released = Exec(db, "RELEASE ft_saved_game");
    if (rc == SQLITE_OK) return released;
    if (IsPassing(rc) || attempt > 0) break;
    std::string found;
    rc = WrongShape(db, table, wrong, found);
    if (rc == SQLITE_OK) rc = moveAside(found.empty() ? "table" : found, why);
  }
  if (IsPassing(rc)) return rc;
  if (why.empty()) why = sqlite3_errmsg(db);
  tell("cannot write the table " + std::string(table.name) + " in " + tables.path + " (" + why +
       "); the records are saved without it");
  if (leftOut) leftOut(db);
  return SQLITE_OK;
}

}  // namespace

SavedGame::SavedGame(const std::string& directory, SqliteStore* store, Reporter report)
    : directory_(directory), store_(store), report_(std::move(report)) {
  if (store_ == nullptr) return;
  path_ = store_->path();
  tables_ = std::make_shared<Tables>(Tables{store_, path_});
  if (Claim()) ReadRecent();
}

SavedGame::~SavedGame() {
  if (lock_ >= 0) close(lock_);
}

bool SavedGame::Claim() {
  const std::string file = (fs::path(directory_) / kLockFile).string();
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    report_("cannot open " + file + " (" + std::strerror(errno) + "); this run's game is not kept for later");
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    report_(error == EWOULDBLOCK ? "another copy of the game is playing on " + directory_ +
                                       "; this one plays a new game, not kept"
                                 : "cannot lock " + file + " (" + std::strerror(error) +
                                       "); this run's game is not kept for later");
    return false;
  }
  lock_ = fd;
  return true;
}

// A finished game whose figures the recall cannot show (beyond what the game
// counts, or not whole numbers: a file edited or from elsewhere) is left out
// of it, and reported once, rather than shown as some other figure.
void SavedGame::ReadRecent() {
  Reader reader(path_);
  int leftOut = 0;
  std::string first;
  const auto row = [&](sqlite3_stmt* st) {
    static constexpr const char* kNames[] = {"ended_at", "bank", "best_win", "features", "jackpots"};
    std::int64_t v[5] = {};
    std::string bad;
    for (int c = 0; c < 5 && bad.empty(); ++c) {
      v[c] = sqlite3_column_int64(st, c);
      const bool whole = sqlite3_column_type(st, c) == SQLITE_INTEGER;
      const bool fits =
          c == 0 || (v[c] >= std::numeric_limits<int>::min() && v[c] <= std::numeric_limits<int>::max());
      if (!whole || !fits) {
        const unsigned char* text = sqlite3_column_text(st, c);
        bad = std::string(kNames[c]) + " " +
              (whole ? std::to_string(v[c])
                     : QuoteForLine(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL"));
      }
    }
    if (!bad.empty()) {
      if (leftOut++ == 0) first = bad;
      return;
    }
    FinishedGame& g = recent_.emplace_back(FinishedGame{v[0], static_cast<int>(v[1]), static_cast<int>(v[2]),
                                                        static_cast<int>(v[3]), static_cast<int>(v[4])});
    // Its record, to watch it again: none in a recall kept before games were.
    if (sqlite3_column_count(st) > 5 && sqlite3_column_type(st, 5) == SQLITE_TEXT) {
      g.record.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)),
                      static_cast<std::size_t>(sqlite3_column_bytes(st, 5)));
    }
  };
  if (!reader.Rows(ReadRecordedSql().c_str(), row)) reader.Rows(ReadRecentSql().c_str(), row);
  if (leftOut > 0) {
    report_("the recall in " + path_ + " has " + std::to_string(leftOut) +
            (leftOut == 1 ? " game" : " games") + " it cannot show (" + first + (leftOut > 1 ? ", ..." : "") +
            "); left out of it");
  }
}

std::vector<RecentGame> ReadRecentGames(const std::string& path) {
  std::vector<RecentGame> recent;
  Reader reader(path);
  const auto row = [&recent](sqlite3_stmt* st) {
    RecentGame r{
        FinishedGame{sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                     sqlite3_column_int(st, 3), sqlite3_column_int(st, 4)},
        {}};
    if (sqlite3_column_count(st) > 5 && sqlite3_column_type(st, 5) == SQLITE_TEXT) {
      r.record.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)),
                      static_cast<std::size_t>(sqlite3_column_bytes(st, 5)));
    }
    recent.push_back(std::move(r));
  };
  // A recall from before games were recorded has no record column yet.
  if (!reader.Rows(ReadRecordedSql().c_str(), row)) reader.Rows(ReadRecentSql().c_str(), row);
  return recent;
}

bool SavedGame::Resume(Game& game) {
  if (!keeping()) return false;
  std::optional<std::string> snapshot;
  {
    Reader reader(path_);
    reader.Rows(kReadSnapshot, [&snapshot](sqlite3_stmt* st) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      snapshot.emplace(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    });
  }
  if (!snapshot) return false;
  StagedSnapshot staged;
  std::string reason;
  if (!StageSnapshot(*snapshot, game, staged, reason)) {
    MoveAside(*snapshot, reason);
    return false;
  }
  if (In(staged.gameState(), GameState::StartScreen, GameState::GameOver)) return false;
  ApplySnapshot(staged, game);
  written_ = *snapshot;
  report_("resumed the game in progress (" + Describe(game) + ")");
  return true;
}

void SavedGame::MoveAside(const std::string& snapshot, const std::string& reason) {
  const fs::path file = FreeRefusedName(directory_);
  {
    std::ofstream out(file, std::ios::binary);
    out << snapshot;
    out.flush();
    if (!out) {
      report_("the saved game cannot be resumed (" + reason + ") nor moved to " + file.string() +
              "; it stays where it is and a new game starts");
      return;
    }
  }
  auto text = std::make_shared<const std::string>(snapshot);
  const bool big = snapshot.size() > kCompactAfter;
  store_->Join(
      [text, tables = tables_](sqlite3* db) {
        return KeepWriting(db, *tables, kSavedGameTable,
                           [&](sqlite3* d) { return Execute(d, kForgetSnapshot, text.get()); });
      },
      "the refused saved game's removal");
  // The file would keep the room the refused game took.
  if (big) store_->CompactAfterNextWrite();
  report_("the saved game cannot be resumed (" + reason + "); it was moved to " + file.string() +
          " and a new game starts");
}

void SavedGame::Queue(const std::string& snapshot) {
  written_ = snapshot;
  auto text = std::make_shared<const std::string>(snapshot);
  store_->Join(
      [text, tables = tables_](sqlite3* db) {
        // A game over whose snapshot cannot be written must not leave the
        // game before it to be resumed, and its records written twice.
        return KeepWriting(
            db, *tables, kSavedGameTable, [&](sqlite3* d) { return Execute(d, kSaveSnapshot, text.get()); },
            [](sqlite3* d) { Exec(d, kForgetAnySnapshot); });
      },
      "the game in progress");
}

void SavedGame::Finished(const Game& game) {
  const FinishedGame f{static_cast<std::int64_t>(std::time(nullptr)),
                       game.shared.bank,
                       game.tally.bestWin,
                       game.tally.featuresWon,
                       game.tally.jackpotsWon,
                       std::string(game.recorder.Finished())};
  recent_.insert(recent_.begin(), f);
  if (recent_.size() > kRecentGames) recent_.resize(kRecentGames);
  // The record goes into the same row, in the transaction of the game over.
  auto record = std::make_shared<const std::string>(f.record);
  store_->Join(
      [f, record, tables = tables_](sqlite3* db) {
        return KeepWriting(db, *tables, kRecentGamesTable, [&](sqlite3* d) {
          const std::initializer_list<std::int64_t> figures{f.endedAt, f.bank, f.bestWin, f.features,
                                                            f.jackpots};
          int rc = SQLITE_OK;
          if (!record->empty()) {
            sqlite3_stmt* st = nullptr;
            const bool hasColumn = sqlite3_prepare_v2(d, kHasRecordColumn, -1, &st, nullptr) == SQLITE_OK;
            sqlite3_finalize(st);
            if (!hasColumn) rc = Exec(d, kAddRecordColumn);
          }
          if (rc == SQLITE_OK)
            rc = record->empty() ? Execute(d, kAddFinished, nullptr, figures)
                                 : Execute(d, kAddRecorded, record.get(), figures);
          if (rc == SQLITE_OK)
            rc = Execute(d, kKeepRecent, nullptr, {static_cast<std::int64_t>(SavedGame::kRecentGames)});
          return rc;
        });
      },
      "the finished game's line in the recall");
}

void SavedGame::BeforeFrame(const Game& game) {
  if (!keeping()) return;
  store_->BeginChanges();
  frameOpen_ = true;
  gamesPlayedBefore_ = game.shared.gamesPlayed;
}

void SavedGame::AfterFrame(Game& game) {
  if (!frameOpen_) return;
  if (game.shared.gamesPlayed != gamesPlayedBefore_) {
    // The records of this game over and the game over itself, together.
    Finished(game);
    WriteSnapshot(game, scratch_);
    Queue(scratch_);
    lastSave_ = std::chrono::steady_clock::now();
  } else if (std::chrono::steady_clock::now() - lastSave_ >= std::chrono::seconds(1)) {
    SaveNow(game);
  }
  frameOpen_ = false;
  store_->EndChanges();
}

void SavedGame::SaveNow(Game& game) {
  if (!keeping()) return;
  lastSave_ = std::chrono::steady_clock::now();
  WriteSnapshot(game, scratch_);
  if (scratch_ != written_) Queue(scratch_);
}

}  // namespace ft::desktop
