#pragma once
// Numbers and marks kept under texts (a store's keys, a page's texts), in
// one sorted vector each: lookups by halving, the keys in their order, and
// one copy of the code for every kind of key a front end keeps, where a
// tree per use would be several.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ft {

// A number under each text.
class TextMap {
 public:
  using Entry = std::pair<std::string, int>;

  // The number under `key`, or null.
  int* Find(std::string_view key);
  const int* Find(std::string_view key) const;
  // Puts `value` under `key`, over any number there.
  void Set(std::string_view key, int value);
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry>::iterator Place(std::string_view key);
  std::vector<Entry> entries_;
};

// A set of texts.
class TextSet {
 public:
  // Adds `key`; false when it was there already.
  bool Insert(std::string_view key);
  void Erase(std::string_view key);
  bool Contains(std::string_view key) const;
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  std::vector<std::string>::const_iterator begin() const { return keys_.begin(); }
  std::vector<std::string>::const_iterator end() const { return keys_.end(); }

 private:
  std::vector<std::string>::iterator Place(std::string_view key);
  std::vector<std::string> keys_;
};

}  // namespace ft
