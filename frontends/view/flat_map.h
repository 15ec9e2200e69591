#pragma once
// A map kept as one sorted vector: the view's lookups (a control's index,
// a button's target, a caption) are few hundred entries made once a
// placement, read each frame. A binary search over one block of memory is as
// quick there as hashing, and its code is a fraction of a hash table's in
// the browser's download.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ft::view {

template <typename Key, typename Value>
class FlatMap {
 public:
  using value_type = std::pair<Key, Value>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  const_iterator find(const Key& key) const {
    const auto it = LowerBound(key);
    return it != entries_.end() && it->first == key ? it : entries_.end();
  }
  const_iterator end() const { return entries_.end(); }
  // The value of a key that is there (a missing key reads as a default value).
  const Value& at(const Key& key) const {
    const auto it = find(key);
    return it != entries_.end() ? it->second : missing_;
  }
  Value& operator[](const Key& key) {
    auto it = LowerBound(key);
    if (it == entries_.end() || !(it->first == key)) it = entries_.insert(it, {key, Value{}});
    return it->second;
  }
  // Adds the key with its value unless it is there already.
  bool emplace(const Key& key, Value value) {
    const auto it = LowerBound(key);
    if (it != entries_.end() && it->first == key) return false;
    entries_.insert(it, {key, std::move(value)});
    return true;
  }
  void clear() { entries_.clear(); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  std::size_t size() const { return entries_.size(); }

 private:
  typename std::vector<value_type>::iterator LowerBound(const Key& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const value_type& e, const Key& k) { return std::less<Key>{}(e.first, k); });
  }
  const_iterator LowerBound(const Key& key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const value_type& e, const Key& k) { return std::less<Key>{}(e.first, k); });
  }

  std::vector<value_type> entries_;
  Value missing_{};
};

}  // namespace ft::view
