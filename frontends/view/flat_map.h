#pragma once
// A small map of a few hundred entries at most, kept as one vector searched
// in order: the view's lookups by control and by target, which a hash table
// served with far more code in the browser's build and no sooner at these
// sizes. The calls are the standard maps' that the view uses; emplace keeps
// an entry already there, as theirs does.

#include <cstdlib>
#include <utility>
#include <vector>

namespace ft::view {

template <typename Key, typename Value>
class FlatMap {
 public:
  using Entry = std::pair<Key, Value>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  iterator find(const Key& key) {
    auto at = entries_.begin();
    while (at != entries_.end() && at->first != key) ++at;
    return at;
  }
  const_iterator find(const Key& key) const { return const_cast<FlatMap*>(this)->find(key); }
  iterator end() { return entries_.end(); }
  const_iterator end() const { return entries_.end(); }

  void emplace(const Key& key, const Value& value) {
    if (find(key) == end()) entries_.push_back(Entry{key, value});
  }
  Value& operator[](const Key& key) {
    const auto at = find(key);
    if (at != end()) return at->second;
    entries_.push_back(Entry{key, Value{}});
    return entries_.back().second;
  }
  // The value of a key that must be there.
  const Value& at(const Key& key) const {
    const auto found = find(key);
    if (found == end()) std::abort();
    return found->second;
  }
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace ft::view
