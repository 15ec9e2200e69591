#pragma once
// The browser's records: the game's integers, the sound settings and the
// usage log kept in a key-value storage (localStorage in the page) under one
// versioned key prefix. Standard library only, so it is tested natively with
// a storage that fails on purpose.
//
// Two tabs share one storage, so every write re-reads the stored value and
// merges this tab's change into it: the high score keeps the larger value,
// the counters (games played, jackpots) add this tab's increase to whatever
// the other tab stored, and the settings take the last write. Where the
// browser has locks shared by its tabs, the records' re-read and write wait
// for the records' lock, so that two tabs finishing games in the same moment
// cannot both read the same count; elsewhere they happen at once. A value that does not parse, or is too
// large to read, is kept as it stands (never overwritten) and reported once; storage that is disabled, full
// or throwing is reported once and the game goes on with its records in memory.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/text_keys.h"

namespace ft::web {

// Where a problem the game works around is told to the player, one line each.
using Reporter = std::function<void(std::string_view line)>;

// The browser's lock on the records, where it has one (shared by every tab
// and window of the browser's profile).
class RecordsLock {
 public:
  virtual ~RecordsLock() = default;
  // Asks for the lock: true when the store's WriteUnderLock will be called
  // once it is held, false when there is no lock to wait for.
  virtual bool Request() = 0;
};

// The raw storage: strings by key.
class KeyValueStorage {
 public:
  enum class Status { Ok, Absent, TooLarge, Failed };
  // The longest value the game reads. Nothing the game writes comes near it;
  // a longer value (another program's, or storage tampered with) is refused
  // before it reaches the game's memory, which it could fill.
  static constexpr std::size_t kMaxValueBytes = 256 * 1024;
  static bool Fits(std::size_t bytes) { return bytes <= kMaxValueBytes; }

  virtual ~KeyValueStorage() = default;
  // On Failed, error names what went wrong ("QuotaExceededError"); on
  // TooLarge (a value longer than kMaxValueBytes, left in storage as it is)
  // error gives the value's size and value is untouched.
  virtual Status Read(std::string_view key, std::string& value, std::string& error) = 0;
  virtual Status Write(std::string_view key, std::string_view value, std::string& error) = 0;
};

// The key prefixes the game has used, oldest first; the last is written. A
// key missing under the newest prefix is read from the one before it.
inline const std::vector<std::string_view>& StoragePrefixes() {
  static const std::vector<std::string_view> prefixes = {"fruit-trails/v1/"};
  return prefixes;
}

class WebStore final : public IntStore {
 public:
  WebStore(KeyValueStorage& storage, Reporter report,
           std::vector<std::string_view> prefixes = StoragePrefixes());

  int GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;

  // Where the browser has the records' lock (without it, or when a request
  // is refused, the records are written at once).
  void UseRecordsLock(RecordsLock& lock) { lock_ = &lock; }
  // The records' lock is held: the waiting changes are merged and written.
  void WriteUnderLock();

  // Writes whatever waits: under the records' lock where there is one (the
  // page calls this when it is hidden).
  void WriteSoon();
  // Writes whatever waits, and again whatever could not be written before,
  // at once (the page calls this when it goes away: a lock would come too
  // late).
  void Flush();

  // Appends a line to a log kept under `key`, dropping its oldest lines so
  // that it never holds more than maxBytes.
  void AppendLine(std::string_view key, std::string_view line, std::size_t maxBytes);

  bool persistent() const { return !storageFailed_; }

 private:
  enum class Merge { Larger, Counter, LastWrite };
  static Merge MergeOf(std::string_view key);

  struct Stored {
    enum class Kind { Absent, Number, Unparsable, TooLarge, Failed } kind = Kind::Absent;
    int number = 0;
    std::string text;
  };
  Stored ReadStored(std::string_view key);
  bool WriteStored(std::string_view key, std::string_view value);
  void Save(std::string_view key);
  void ReportUnreadable(std::string_view key, const Stored& s,
                        std::string_view outcome = "it is left as it is and this visit keeps its own");
  bool WaitForLock();
  void ReportStorageFault(std::string_view what, std::string_view error);
  std::string CurrentKey(std::string_view key) const;

  KeyValueStorage& storage_;
  Reporter report_;
  std::vector<std::string_view> prefixes_;
  // The value the game last read or wrote for each key, the value in use
  // when storage fails.
  TextMap seen_;
  // The game's value at the last read or write that reached storage: a
  // counter's change is measured from it.
  TextMap base_;
  // Keys whose newest value is not saved yet; Flush tries them again.
  TextSet pending_;
  TextSet unreadableReported_;
  RecordsLock* lock_ = nullptr;
  bool lockRequested_ = false;
  bool storageFailed_ = false;
};

// The line that reports a stored value too large to read: "the stored KEY is
// too large to read (SIZE); OUTCOME".
std::string TooLargeLine(std::string_view key, std::string_view size, std::string_view outcome);

// Usage statistics as JSON lines in the store's log, capped so that they can
// never fill the storage quota.
class WebUsageLog final : public UsageStats {
 public:
  static constexpr std::string_view kKey = "usage";
  static constexpr std::size_t kMaxBytes = 32 * 1024;

  // now returns milliseconds since 1970.
  WebUsageLog(WebStore& store, std::function<double()> now);
  void StartRecording() override;
  void Event(std::string_view category, std::string_view action, std::string_view label,
             std::int64_t value) override;

 private:
  WebStore& store_;
  std::function<double()> now_;
  bool recording_ = false;
};

}  // namespace ft::web
