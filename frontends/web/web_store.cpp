/*
 * Keeps integers and a line log in key-value storage that several tabs may change at once. A new
 * value goes into seen_ and pending_ first. Save then reads the stored value again, merges the two
 * and writes the result, and base_ remembers the point from which this tab's next increase counts.
 * Merged records wait for the lock when a request for it is granted, and Flush writes without
 * asking. When storage fails, the value in seen_ stays in use and its key stays pending for a
 * later try.
 */
#include "frontends/web/web_store.h"

#include <algorithm>
#include <climits>

#include "shell/shared_state.h"
#include "shell/text_format.h"

namespace ft::web {

namespace {

// The longest stored text quoted back in a report.
constexpr std::size_t kQuotedChars = 24;

// Narrowing happens only after the clamp, so a sum above INT_MAX is stored as INT_MAX instead of
// wrapping to a negative count.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

WebStore::WebStore(KeyValueStorage& storage, Reporter report, std::vector<std::string_view> prefixes)
    : storage_(storage), report_(std::move(report)), prefixes_(std::move(prefixes)) {}

// The high score only ever rises; the counters are added up across tabs; the
// rest (the sound settings) are whatever was set last.
WebStore::Merge WebStore::MergeOf(std::string_view key) {
  if (key == kHighScoreKey) return Merge::Larger;
  if (key == kGamesPlayedKey || key == kTotalJackpotsKey) return Merge::Counter;
  return Merge::LastWrite;
}

// Needs at least one prefix, since back() on an empty list is undefined.
std::string WebStore::CurrentKey(std::string_view key) const {
  return std::string(prefixes_.back()).append(key);
}

WebStore::Stored WebStore::ReadStored(std::string_view key) {
  Stored s;
  // Newest prefix first: the first one that holds anything decides, even if its text does not
  // parse, so an older copy never hides a newer one.
  for (auto prefix = prefixes_.rbegin(); prefix != prefixes_.rend(); ++prefix) {
    std::string error;
    const KeyValueStorage::Status status = storage_.Read(std::string(*prefix).append(key), s.text, error);
    if (status == KeyValueStorage::Status::Absent) continue;
    if (status == KeyValueStorage::Status::Failed) {
      ReportStorageFault("read", error);
      s.kind = Stored::Kind::Failed;
      return s;
    }
    if (status == KeyValueStorage::Status::TooLarge) {
      s.kind = Stored::Kind::TooLarge;
      // For this kind, text carries the size that the storage gave in error, and ReportUnreadable
      // prints it as such.
      s.text = error;
      return s;
    }
    const std::optional<int> number = WholeNumber<int>(s.text);
    s.kind = number ? Stored::Kind::Number : Stored::Kind::Unparsable;
    s.number = number.value_or(0);
    return s;
  }
  return s;
}

bool WebStore::WriteStored(std::string_view key, std::string_view value) {
  std::string error;
  if (storage_.Write(CurrentKey(key), value, error) == KeyValueStorage::Status::Ok) return true;
  ReportStorageFault("saved", error);
  return false;
}

void WebStore::ReportStorageFault(std::string_view what, std::string_view error) {
  // Reads and writes share this flag, so only the first fault is told, and persistent() stays
  // false from then on even if a later write succeeds.
  if (storageFailed_) return;
  storageFailed_ = true;
  std::string line = "the browser's storage cannot be ";
  line.append(what).append(" (").append(error.empty() ? "no reason given" : error);
  line.append("); records stay in memory for this visit");
  report_(line);
}

std::string TooLargeLine(std::string_view key, std::string_view size, std::string_view outcome) {
  std::string line = "the stored ";
  line.append(key).append(" is too large to read (").append(size).append("); ").append(outcome);
  return line;
}

void WebStore::ReportUnreadable(std::string_view key, const Stored& s, std::string_view outcome) {
  // GetInt, Save and AppendLine all report through this set, so a key read many times still gives
  // one line.
  if (!unreadableReported_.Insert(key)) return;
  if (s.kind == Stored::Kind::TooLarge) {
    report_(TooLargeLine(key, s.text, outcome));
    return;
  }
  const std::string_view text = s.text;
  std::string line = "the stored ";
  line.append(key).append(" is not a number (");
  line.append(JsonString(text.substr(0, kQuotedChars))).append(text.size() > kQuotedChars ? "...); " : "); ");
  line.append(outcome);
  report_(line);
}

int WebStore::GetInt(std::string_view key) {
  const Stored s = ReadStored(key);
  const int* seen = seen_.Find(key);
  const int inMemory = seen != nullptr ? *seen : 0;
  // A value this tab could not save yet is newer than what is stored.
  if (pending_.Contains(key)) return inMemory;
  switch (s.kind) {
    case Stored::Kind::Number:
    case Stored::Kind::Absent: {
      const int value = s.kind == Stored::Kind::Number ? s.number : 0;
      // Both maps take the value just read, so a counter's next increase is measured from what the
      // game was shown. A missing key counts as 0.
      seen_.Set(key, value);
      base_.Set(key, value);
      return value;
    }
    case Stored::Kind::Unparsable:
    case Stored::Kind::TooLarge:
      ReportUnreadable(key, s);
      break;
    case Stored::Kind::Failed:
      break;
  }
  return inMemory;
}

void WebStore::SetInt(std::string_view key, int value) {
  // The value must be in both containers before any wait, because the write may come later from
  // WriteUnderLock or Flush. Several changes made during one wait end in a single write of the
  // last value.
  seen_.Set(key, value);
  pending_.Insert(key);
  // A setting is the last write whatever is stored, so it needs no lock.
  if (MergeOf(key) != Merge::LastWrite && WaitForLock()) return;
  Save(key);
}

// True while the records' lock is asked for and not yet held.
bool WebStore::WaitForLock() {
  if (lock_ == nullptr) return false;
  // One outstanding request serves all pending keys. If it is refused, the flag stays false, the
  // caller writes at once and the next change asks again.
  if (!lockRequested_) lockRequested_ = lock_->Request();
  return lockRequested_;
}

void WebStore::WriteUnderLock() {
  // Cleared so that the next change makes a new request; left set, WaitForLock would go on
  // promising a callback that nobody had asked for.
  lockRequested_ = false;
  Flush();
}

void WebStore::WriteSoon() {
  if (!pending_.empty() && WaitForLock()) return;
  Flush();
}

// Merges this tab's value into the stored one and writes the result; the key
// stays pending while the storage cannot be read or written.
void WebStore::Save(std::string_view key) {
  const Stored s = ReadStored(key);
  if (s.kind == Stored::Kind::Failed) return;
  if (s.kind == Stored::Kind::Unparsable || s.kind == Stored::Kind::TooLarge) {
    // Never overwritten: the value stays in memory only.
    ReportUnreadable(key, s);
    // Dropped from pending_ so that Flush does not retry it; GetInt still answers from seen_
    // because the stored text remains unreadable.
    pending_.Erase(key);
    return;
  }
  const int stored = s.kind == Stored::Kind::Number ? s.number : 0;
  // Never null: SetInt sets seen_ before it adds a key to pending_, and Save is called only for
  // pending keys.
  const int value = *seen_.Find(key);
  const int* base = base_.Find(key);
  int merged = value;
  switch (MergeOf(key)) {
    case Merge::Larger:
      merged = std::max(stored, value);
      break;
    case Merge::Counter:
      // Adds only this tab's increase: read 10, now 12, while another tab has stored 15, gives 15
      // + 12 - 10 = 17. Without a base the whole value is added.
      merged = ClampToInt(static_cast<long long>(stored) + value - (base != nullptr ? *base : 0));
      break;
    case Merge::LastWrite:
      break;
  }
  // On failure base_ is left alone, so the retry still counts the whole unsaved increase.
  if (!WriteStored(key, std::to_string(merged))) return;
  // The base is this tab's own value, not the merged one. After the 17 above, base is 12 and a
  // next value of 13 gives 17 + 13 - 12 = 18; a base of 17 would give 13 and lose counts.
  base_.Set(key, value);
  pending_.Erase(key);
}

void WebStore::Flush() {
  // Copied because Save erases from pending_ while the loop runs.
  const std::vector<std::string> keys(pending_.begin(), pending_.end());
  for (const std::string& key : keys) Save(key);
}

void WebStore::AppendLine(std::string_view key, std::string_view line, std::size_t maxBytes) {
  // The newline counts too: with maxBytes 100, a line of 99 bytes is kept and one of 100 is
  // skipped, since trimming would otherwise remove the new line itself.
  if (line.size() + 1 > maxBytes) return;
  std::string log, error;
  const KeyValueStorage::Status status = storage_.Read(CurrentKey(key), log, error);
  if (status == KeyValueStorage::Status::Failed) {
    ReportStorageFault("read", error);
    return;
  }
  if (status == KeyValueStorage::Status::TooLarge) {
    // Left as it is: this visit's lines are not kept.
    Stored s;
    s.kind = Stored::Kind::TooLarge;
    s.text = error;
    ReportUnreadable(key, s, "it is left as it is and this visit's lines are not kept");
    return;
  }
  if (status == KeyValueStorage::Status::Absent) log.clear();
  log.append(line).append("\n");
  // Drop whole lines from the front until the log fits.
  std::size_t cut = 0;
  while (log.size() - cut > maxBytes) {
    const std::size_t newline = log.find('\n', cut);
    // With maxBytes 10, "aaaa\nbbbb\ncc\n" is 13 bytes; cut moves to 5, leaving 8 bytes that start
    // on a whole line.
    cut = newline == std::string::npos ? log.size() : newline + 1;
  }
  log.erase(0, cut);
  WriteStored(key, log);
}

WebUsageLog::WebUsageLog(WebStore& store, std::function<double()> now)
    : store_(store), now_(std::move(now)) {}

void WebUsageLog::StartRecording() { recording_ = true; }

void WebUsageLog::Event(std::string_view category, std::string_view action, std::string_view label,
                        std::int64_t value) {
  if (!recording_) return;
  std::string line = "{\"time\":";
  line.append(std::to_string(static_cast<long long>(now_())));
  line.append(",\"category\":").append(JsonString(category));
  line.append(",\"action\":").append(JsonString(action));
  line.append(",\"label\":").append(JsonString(label));
  line.append(",\"value\":").append(std::to_string(value)).append("}");
  store_.AppendLine(kKey, line, kMaxBytes);
}

}  // namespace ft::web
