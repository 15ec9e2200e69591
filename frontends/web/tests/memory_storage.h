#pragma once
// The browser's storage for native tests: kept in memory, and made to fail
// the way browsers do (a storage the page may not use, a full one) when a
// test asks.

#include <map>
#include <string>
#include <string_view>

#include "frontends/web/web_store.h"

namespace ft::web::testing {

class MemoryStorage final : public KeyValueStorage {
 public:
  Status Read(std::string_view key, std::string& value, std::string& error) override {
    ++reads;
    if (failReads) {
      error = "SecurityError";
      return Status::Failed;
    }
    const auto it = values.find(std::string(key));
    if (it == values.end()) return Status::Absent;
    if (!Fits(it->second.size())) {
      error = std::to_string(it->second.size()) + " bytes";
      return Status::TooLarge;
    }
    value = it->second;
    return Status::Ok;
  }
  Status Write(std::string_view key, std::string_view value, std::string& error) override {
    if (failWrites) {
      error = "QuotaExceededError";
      return Status::Failed;
    }
    values[std::string(key)] = std::string(value);
    return Status::Ok;
  }
  // What is kept under the game's own name for it (the current prefix's).
  std::string At(std::string_view name) const {
    const auto it = values.find(std::string(StoragePrefixes().back()) + std::string(name));
    return it == values.end() ? std::string() : it->second;
  }

  std::map<std::string, std::string> values;
  bool failReads = false;
  bool failWrites = false;
  int reads = 0;
};

}  // namespace ft::web::testing
