#pragma once
// A map kept as one sorted vector of pairs, for the view's lookups of a few
// hundred entries filled once per placement: a binary search finds an entry
// as quickly as a hash would, and the code is a fraction of a hash table's,
// which counts in the web build the phone downloads. It offers the part of
// std::map's interface the view uses.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ft::view {

template <typename Key, typename Value>
class SortedMap {
 public:
  using value_type = std::pair<Key, Value>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  const_iterator find(const Key& key) const {
    const auto at = LowerBound(key);
    return at != entries_.end() && at->first == key ? at : entries_.end();
  }
  const_iterator end() const { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  // Adds the entry unless the key is there already, as std::map does.
  void emplace(const Key& key, const Value& value) {
    if (find(key) == entries_.end()) Insert(key, value);
  }
  Value& operator[](const Key& key) {
    const auto found = find(key);
    if (found != entries_.end()) return entries_[static_cast<std::size_t>(found - entries_.begin())].second;
    return Insert(key, Value{});
  }
  // The value of a key; a value-initialised one for a key that is not there.
  const Value& at(const Key& key) const {
    const auto found = find(key);
    return found != entries_.end() ? found->second : missing_;
  }
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  // Appends the entry and moves it down to its place: a few lines of code
  // where a vector's insert is a large one.
  Value& Insert(const Key& key, const Value& value) {
    entries_.push_back(value_type{key, value});
    std::size_t i = entries_.size() - 1;
    for (; i > 0 && std::less<Key>{}(key, entries_[i - 1].first); --i)
      std::swap(entries_[i], entries_[i - 1]);
    return entries_[i].second;
  }
  const_iterator LowerBound(const Key& key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const value_type& e, const Key& k) { return std::less<Key>{}(e.first, k); });
  }

  std::vector<value_type> entries_;
  Value missing_{};
};

}  // namespace ft::view
