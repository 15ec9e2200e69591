#include "platform/text_keys.h"

#include <algorithm>

namespace ft {

std::vector<TextMap::Entry>::iterator TextMap::Place(std::string_view key) {
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const Entry& e, std::string_view k) { return std::string_view(e.first) < k; });
}

int* TextMap::Find(std::string_view key) {
  const auto at = Place(key);
  return at != entries_.end() && at->first == key ? &at->second : nullptr;
}

const int* TextMap::Find(std::string_view key) const { return const_cast<TextMap*>(this)->Find(key); }

void TextMap::Set(std::string_view key, int value) {
  const auto at = Place(key);
  if (at != entries_.end() && at->first == key) {
    at->second = value;
  } else {
    entries_.emplace(at, std::string(key), value);
  }
}

std::vector<std::string>::iterator TextSet::Place(std::string_view key) {
  return std::lower_bound(keys_.begin(), keys_.end(), key,
                          [](const std::string& s, std::string_view k) { return std::string_view(s) < k; });
}

bool TextSet::Insert(std::string_view key) {
  const auto at = Place(key);
  if (at != keys_.end() && *at == key) return false;
  keys_.emplace(at, key);
  return true;
}

void TextSet::Erase(std::string_view key) {
  const auto at = Place(key);
  if (at != keys_.end() && *at == key) keys_.erase(at);
}

bool TextSet::Contains(std::string_view key) const {
  const auto at = const_cast<TextSet*>(this)->Place(key);
  return at != keys_.end() && *at == key;
}

}  // namespace ft
