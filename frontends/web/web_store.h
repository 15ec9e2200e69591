#pragma once
// The browser's records: the game's integers, the sound settings and the
// usage log kept in a key-value storage (localStorage in the page) under one
// versioned key prefix. Standard library only, so it is tested natively with
// a storage that fails on purpose.
//
// Two tabs share one storage, so every write re-reads the stored value and
// merges this tab's change into it: the high score keeps the larger value,
// the counters (games played, jackpots) add this tab's increase to whatever
// the other tab stored, and the settings take the last write. A value that
// does not parse is kept as it stands (never overwritten) and reported once;
// storage that is disabled, full or throwing is reported once and the game
// goes on with its records in memory.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace ft::web {

// Where a problem the game works around is told to the player, one line each.
using Reporter = std::function<void(std::string_view line)>;

// The raw storage: strings by key.
class KeyValueStorage {
 public:
  enum class Status { Ok, Absent, Failed };
  virtual ~KeyValueStorage() = default;
  // On Failed, error names what went wrong ("QuotaExceededError").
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

  // Writes again whatever could not be written before (the page calls this
  // when it is hidden, which may be the last chance before it is closed).
  void Flush();

  // Appends a line to a log kept under `key`, dropping its oldest lines so
  // that it never holds more than maxBytes.
  void AppendLine(std::string_view key, std::string_view line, std::size_t maxBytes);

  bool persistent() const { return !storageFailed_; }

 private:
  enum class Merge { Larger, Counter, LastWrite };
  static Merge MergeOf(std::string_view key);

  struct Stored {
    enum class Kind { Absent, Number, Unparsable, Failed } kind = Kind::Absent;
    int number = 0;
    std::string text;
  };
  Stored ReadStored(std::string_view key);
  bool WriteStored(std::string_view key, std::string_view value);
  void Save(std::string_view key);
  void ReportUnparsable(std::string_view key, std::string_view text);
  void ReportStorageFault(std::string_view what, std::string_view error);
  std::string CurrentKey(std::string_view key) const;

  KeyValueStorage& storage_;
  Reporter report_;
  std::vector<std::string_view> prefixes_;
  // The value the game last read or wrote for each key, the value in use
  // when storage fails.
  std::map<std::string, int, std::less<>> seen_;
  // The game's value at the last read or write that reached storage: a
  // counter's change is measured from it.
  std::map<std::string, int, std::less<>> base_;
  // Keys whose newest value is not saved yet; Flush tries them again.
  std::set<std::string, std::less<>> pending_;
  std::set<std::string, std::less<>> unparsableReported_;
  bool storageFailed_ = false;
};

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
