#include "frontends/web/web_saved_game.h"

#include <string_view>

#include "game/snapshot.h"
#include "shell/text_format.h"

namespace ft::web {

namespace {

constexpr std::string_view kReleased = "released";

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find(by);
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text = text.substr(end + 1);
  }
  return out;
}

// Reads a whole number into value, leaving it alone when the text is not one.
template <typename T>
bool Number(std::string_view text, T& value) {
  const std::optional<T> read = WholeNumber<T>(text);
  if (read) value = *read;
  return read.has_value();
}

std::string Whole(double ms) { return std::to_string(static_cast<long long>(ms)); }

// A finished game's line in the recall's list.
std::string RecentLine(const view::FinishedGame& g) {
  return std::to_string(g.endedAt) + ' ' + std::to_string(g.bank) + ' ' + std::to_string(g.bestWin) + ' ' +
         std::to_string(g.features) + ' ' + std::to_string(g.jackpots);
}

}  // namespace

WebSavedGame::WebSavedGame(KeyValueStorage& storage, Reporter report, std::function<double()> now,
                           std::string tab, GameLock* lock)
    : storage_(storage), report_(std::move(report)), now_(std::move(now)), tab_(std::move(tab)), lock_(lock) {
  Claim();
  if (keeping_) ReadRecent();
}

std::string WebSavedGame::Key(std::string_view name) const {
  return std::string(StoragePrefixes().back()) + std::string(name);
}

KeyValueStorage::Status WebSavedGame::Read(std::string_view name, std::string& value) {
  std::string error;
  const KeyValueStorage::Status s = storage_.Read(Key(name), value, error);
  if (s == KeyValueStorage::Status::Failed && !faultReported_) {
    faultReported_ = true;
    report_("the saved game cannot be read (" + error + ")");
  }
  // A value too large to read gives its size.
  if (s == KeyValueStorage::Status::TooLarge) value = error;
  return s;
}

void WebSavedGame::ReportTooLarge(std::string_view name, std::string_view size, std::string_view outcome) {
  report_(TooLargeLine(Key(name), size, outcome));
}

bool WebSavedGame::Write(std::string_view name, std::string_view value) {
  std::string error;
  if (storage_.Write(Key(name), value, error) == KeyValueStorage::Status::Ok) return true;
  if (!faultReported_) {
    faultReported_ = true;
    report_("the game in progress cannot be kept (" + error + ")");
  }
  return false;
}

// A claim is another tab's while that tab renews it; a lapsed or released
// one is free, and so is one stamped further ahead than a renewal (a clock
// set back since), which would otherwise hold the game until the clock
// passed it.
// With the browser's lock, the lock alone decides, and the claim in storage
// (for browsers without such locks) is neither read nor written.
void WebSavedGame::Claim() {
  const GameLock::State locked = lock_ != nullptr ? lock_->state() : GameLock::State::Missing;
  if (locked == GameLock::State::Held) {
    keeping_ = true;
    return;
  }
  if (locked == GameLock::State::Taken || AnotherTabClaims()) {
    report_("another tab is playing this game; this one plays a new game, not kept");
    return;
  }
  keeping_ = Write(kClaimKey, tab_ + " " + Whole(now_()));
}

bool WebSavedGame::AnotherTabClaims() {
  std::string claim;
  const KeyValueStorage::Status s = Read(kClaimKey, claim);
  if (s == KeyValueStorage::Status::TooLarge) {
    // Nothing of the player's: the claim is the game's own stamp.
    ReportTooLarge(kClaimKey, claim, "this tab's claim takes its place");
    return false;
  }
  if (s != KeyValueStorage::Status::Ok || claim == kReleased) return false;
  const std::vector<std::string_view> parts = Split(claim, ' ');
  long long renewed = 0;
  if (parts.size() != 2 || parts[0] == tab_ || !Number(parts[1], renewed)) return false;
  const double age = now_() - static_cast<double>(renewed);
  return age < kClaimLapseMs && age >= -kSaveEveryMs;
}

// Renews the claim; false when another tab has taken the game meanwhile
// (which no tab can while this one holds the lock).
bool WebSavedGame::Renew() {
  if (LockHeld()) return true;
  std::string claim;
  if (Read(kClaimKey, claim) == KeyValueStorage::Status::Ok && claim != kReleased &&
      Split(claim, ' ').front() != tab_) {
    keeping_ = false;
    report_("the game goes on in another tab; this one is no longer kept");
    return false;
  }
  return Write(kClaimKey, tab_ + " " + Whole(now_()));
}

void WebSavedGame::ReadRecent() {
  std::string text;
  const KeyValueStorage::Status s = Read(kRecentKey, text);
  if (s == KeyValueStorage::Status::TooLarge) {
    recentLeftAlone_ = true;
    ReportTooLarge(kRecentKey, text, "it is left as it is and this visit's games are not added to it");
    return;
  }
  if (s != KeyValueStorage::Status::Ok) return;
  int unreadable = 0;
  for (std::string_view line : Split(text, '\n')) {
    if (line.empty()) continue;
    const std::vector<std::string_view> f = Split(line, ' ');
    view::FinishedGame g;
    if (!(f.size() == 5 && Number(f[0], g.endedAt) && Number(f[1], g.bank) && Number(f[2], g.bestWin) &&
          Number(f[3], g.features) && Number(f[4], g.jackpots))) {
      ++unreadable;
    } else if (recent_.size() < view::RecallPanels::kRows) {
      recent_.push_back(g);
    }
  }
  // Dropped, but not without a word: the next finished game writes the list
  // again without them.
  if (unreadable > 0) {
    report_("the recall's list in " + Key(kRecentKey) + " has " + std::to_string(unreadable) +
            (unreadable == 1 ? " line" : " lines") + " it cannot read; they are left out");
  }
  ReadRecords();
}

// The records are kept as "GAME-LINE\nBYTES\nRECORD" one after another. What
// cannot be read from the first fault on is left out, and said once: those
// games stay in the recall without WATCH.
void WebSavedGame::ReadRecords() {
  std::string text;
  if (recent_.empty()) return;
  const KeyValueStorage::Status s = Read(kRecordsKey, text);
  if (s == KeyValueStorage::Status::TooLarge)
    ReportTooLarge(kRecordsKey, text,
                   "the games of the recall cannot be watched again; the next one's record takes its place");
  if (s != KeyValueStorage::Status::Ok) return;
  std::string_view rest = text;
  bool damaged = false;
  while (!rest.empty()) {
    const std::size_t lineEnd = rest.find('\n');
    const std::size_t sizeEnd = lineEnd == std::string_view::npos ? lineEnd : rest.find('\n', lineEnd + 1);
    long long size = 0;  // read as the list's numbers are, with no reader of its own
    if (sizeEnd == std::string_view::npos || !Number(rest.substr(lineEnd + 1, sizeEnd - lineEnd - 1), size) ||
        size < 0 || static_cast<std::size_t>(size) > kMostRecordBytes ||
        static_cast<std::size_t>(size) > rest.size() - sizeEnd - 1) {
      damaged = true;
      break;
    }
    const auto bytes = static_cast<std::size_t>(size);
    const std::string_view line = rest.substr(0, lineEnd);
    for (view::FinishedGame& g : recent_) {
      if (g.record.empty() && RecentLine(g) == line) {
        g.record = std::string(rest.substr(sizeEnd + 1, bytes));
        break;
      }
    }
    rest = rest.substr(sizeEnd + 1 + bytes);
  }
  if (damaged)
    report_("the records in " + Key(kRecordsKey) + " are damaged; some games cannot be watched again");
}

void WebSavedGame::WriteRecent() {
  if (recentLeftAlone_) return;
  std::string text, records;
  for (const view::FinishedGame& g : recent_) {
    text += RecentLine(g) + '\n';
    // Newest first, as many as the storage reads back: the oldest games may
    // lose their records, never the list.
    const std::string head = RecentLine(g) + '\n' + std::to_string(g.record.size()) + '\n';
    if (g.record.empty() || !KeyValueStorage::Fits(records.size() + head.size() + g.record.size())) continue;
    records += head;
    records += g.record;
  }
  // The list first: the games count for more than their records.
  Write(kRecentKey, text);
  Write(kRecordsKey, records);
}

bool WebSavedGame::Resume(Game& game) {
  gamesPlayed_ = game.shared.gamesPlayed;
  std::string snapshot;
  if (!keeping_) return false;
  const KeyValueStorage::Status s = Read(kSnapshotKey, snapshot);
  if (s == KeyValueStorage::Status::TooLarge) {
    keeping_ = false;
    ReportTooLarge(kSnapshotKey, snapshot, "it is left as it is and this tab plays a new game, not kept");
    return false;
  }
  if (s != KeyValueStorage::Status::Ok || snapshot.empty()) return false;
  StagedSnapshot staged;
  std::string reason;
  if (!StageSnapshot(snapshot, game, staged, reason)) {
    const std::string aside = std::string(kRefusedKey) + Whole(now_());
    std::string error;
    if (storage_.Write(Key(aside), snapshot, error) != KeyValueStorage::Status::Ok) {
      // The one copy stays where it is, and nothing of this tab's game is
      // saved over it.
      keeping_ = false;
      report_("the saved game cannot be resumed (" + reason + ") nor kept under " + Key(aside) + " (" +
              error + "); it stays under " + Key(kSnapshotKey) + " and this tab plays a new game, not kept");
      return false;
    }
    storage_.Write(Key(kSnapshotKey), "", error);
    report_("the saved game cannot be resumed (" + reason + "); it was kept as " + Key(aside) +
            " and a new game starts");
    return false;
  }
  if (In(staged.gameState(), GameState::StartScreen, GameState::GameOver)) return false;
  ApplySnapshot(staged, game);
  written_ = snapshot;
  gamesPlayed_ = game.shared.gamesPlayed;
  return true;
}

void WebSavedGame::Save(Game& game, bool evenIfUnchanged) {
  if (!keeping_ || !Renew()) return;
  lastSave_ = now_();
  WriteSnapshot(game, scratch_);
  if (!evenIfUnchanged && scratch_ == written_) return;
  if (Write(kSnapshotKey, scratch_)) written_ = scratch_;
}

void WebSavedGame::AfterFrame(Game& game) {
  if (!keeping_) return;
  if (game.shared.gamesPlayed != gamesPlayed_) {
    // The records were written in this frame: the finished game and the
    // game over go with them, before the page can go away.
    gamesPlayed_ = game.shared.gamesPlayed;
    const std::string_view record = game.recorder.Finished();
    recent_.insert(recent_.begin(),
                   view::FinishedGame{static_cast<std::int64_t>(now_() / 1000), game.shared.bank,
                                      game.tally.bestWin, game.tally.featuresWon, game.tally.jackpotsWon,
                                      std::string(record.size() <= kMostRecordBytes ? record : "")});
    if (recent_.size() > view::RecallPanels::kRows) recent_.resize(view::RecallPanels::kRows);
    WriteRecent();
    Save(game, false);
  } else if (now_() - lastSave_ >= kSaveEveryMs) {
    Save(game, false);
  }
}

void WebSavedGame::SaveNow(Game& game) { Save(game, false); }

void WebSavedGame::Rejoin() {
  if (!keeping_) Claim();
}

void WebSavedGame::Release(Game& game) {
  if (keeping_) {
    Save(game, false);
    if (keeping_ && !LockHeld()) Write(kClaimKey, kReleased);
    keeping_ = false;
  }
  if (lock_ != nullptr) lock_->Release();
}

}  // namespace ft::web
