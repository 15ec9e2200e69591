/*
 * Both containers keep their texts sorted and free of duplicates, so a search can halve the range.
 * Lookups and changes start from Place, which gives the first item not less than the key;
 * comparing that item tells a hit from a gap. A new key is appended, then swapped down into its
 * gap.
 */
#include "platform/text_keys.h"

#include <algorithm>

namespace ft {

namespace {

// Moves the last item down to `place` by swaps, which for texts are a few
// words each: far less code than a vector's insertion in the middle.
template <typename T>
void SwapDownTo(std::vector<T>& items, std::size_t place) {
  // The vector must not be empty, or size() - 1 wraps; both callers append first. With four items
  // and place 1, it swaps at 3, then 2.
  for (std::size_t i = items.size() - 1; i > place; --i) std::swap(items[i], items[i - 1]);
}

}  // namespace

std::vector<TextMap::Entry>::iterator TextMap::Place(std::string_view key) {
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const Entry& e, std::string_view k) { return std::string_view(e.first) < k; });
}

int* TextMap::Find(std::string_view key) {
  const auto at = Place(key);
  // The pointer leads into the vector, so adding a key may invalidate it.
  return at != entries_.end() && at->first == key ? &at->second : nullptr;
}

const int* TextMap::Find(std::string_view key) const { return const_cast<TextMap*>(this)->Find(key); }

void TextMap::Set(std::string_view key, int value) {
  const auto at = Place(key);
  if (at != entries_.end() && at->first == key) {
    at->second = value;
    return;
  }
  // Kept as an index because the append may reallocate and invalidate the iterator.
  const auto place = static_cast<std::size_t>(at - entries_.begin());
  entries_.emplace_back(std::string(key), value);
  SwapDownTo(entries_, place);
}

std::vector<std::string>::iterator TextSet::Place(std::string_view key) {
  return std::lower_bound(keys_.begin(), keys_.end(), key,
                          [](const std::string& s, std::string_view k) { return std::string_view(s) < k; });
}

bool TextSet::Insert(std::string_view key) {
  const auto at = Place(key);
  if (at != keys_.end() && *at == key) return false;
  const auto place = static_cast<std::size_t>(at - keys_.begin());
  keys_.emplace_back(key);
  SwapDownTo(keys_, place);
  return true;
}

void TextSet::Erase(std::string_view key) {
  const auto at = Place(key);
  if (at != keys_.end() && *at == key) keys_.erase(at);
}

bool TextSet::Contains(std::string_view key) const {
  // Place only searches, so the cast modifies nothing.
  const auto at = const_cast<TextSet*>(this)->Place(key);
  return at != keys_.end() && *at == key;
}

}  // namespace ft
