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
#include <optional>

#include "game/snapshot.h"

namespace ft::desktop {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateSavedGame =
    "CREATE TABLE IF NOT EXISTS saved_game (slot INTEGER PRIMARY KEY CHECK (slot = 1), snapshot TEXT NOT "
    "NULL)";
constexpr const char* kCreateRecentGames =
    "CREATE TABLE IF NOT EXISTS recent_games (id INTEGER PRIMARY KEY AUTOINCREMENT, ended_at INTEGER NOT "
    "NULL, "
    "bank INTEGER NOT NULL, best_win INTEGER NOT NULL, features INTEGER NOT NULL, jackpots INTEGER NOT NULL)";
constexpr const char* kSaveSnapshot = "INSERT OR REPLACE INTO saved_game (slot, snapshot) VALUES (1, ?1)";
constexpr const char* kForgetSnapshot = "DELETE FROM saved_game WHERE snapshot = ?1";
constexpr const char* kAddFinished =
    "INSERT INTO recent_games (ended_at, bank, best_win, features, jackpots) VALUES (?1, ?2, ?3, ?4, ?5)";
// Both keep and read as many finished games as the recall shows.
constexpr const char* kKeepRecent =
    "DELETE FROM recent_games WHERE id NOT IN (SELECT id FROM recent_games ORDER BY id DESC LIMIT ?1)";
constexpr const char* kReadSnapshot = "SELECT snapshot FROM saved_game WHERE slot = 1";
std::string ReadRecentSql() {
  return "SELECT ended_at, bank, best_win, features, jackpots FROM recent_games ORDER BY id DESC LIMIT " +
         std::to_string(SavedGame::kRecentGames);
}
constexpr int kReadBusyMs = 2000;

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

int EnsureTables(sqlite3* db) {
  int rc = sqlite3_exec(db, kCreateSavedGame, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateRecentGames, nullptr, nullptr, nullptr);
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

SavedGame::SavedGame(const std::string& directory, SqliteStore* store, Reporter report)
    : directory_(directory), store_(store), report_(std::move(report)) {
  if (store_ == nullptr) return;
  path_ = store_->path();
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

void SavedGame::ReadRecent() {
  Reader reader(path_);
  reader.Rows(ReadRecentSql().c_str(), [this](sqlite3_stmt* st) {
    recent_.push_back(FinishedGame{sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1),
                                   sqlite3_column_int(st, 2), sqlite3_column_int(st, 3),
                                   sqlite3_column_int(st, 4)});
  });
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
  store_->Join([text](sqlite3* db) { return Execute(db, kForgetSnapshot, text.get()); },
               "the refused saved game's removal");
  report_("the saved game cannot be resumed (" + reason + "); it was moved to " + file.string() +
          " and a new game starts");
}

void SavedGame::Queue(const std::string& snapshot) {
  written_ = snapshot;
  auto text = std::make_shared<const std::string>(snapshot);
  store_->Join(
      [text](sqlite3* db) {
        const int rc = EnsureTables(db);
        return rc != SQLITE_OK ? rc : Execute(db, kSaveSnapshot, text.get());
      },
      "the game in progress");
}

void SavedGame::Finished(const Game& game) {
  const FinishedGame f{static_cast<std::int64_t>(std::time(nullptr)), game.shared.bank, game.tally.bestWin,
                       game.tally.featuresWon, game.tally.jackpotsWon};
  recent_.insert(recent_.begin(), f);
  if (recent_.size() > kRecentGames) recent_.resize(kRecentGames);
  store_->Join(
      [f](sqlite3* db) {
        int rc = EnsureTables(db);
        if (rc == SQLITE_OK)
          rc = Execute(db, kAddFinished, nullptr, {f.endedAt, f.bank, f.bestWin, f.features, f.jackpots});
        if (rc == SQLITE_OK)
          rc = Execute(db, kKeepRecent, nullptr, {static_cast<std::int64_t>(SavedGame::kRecentGames)});
        return rc;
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
