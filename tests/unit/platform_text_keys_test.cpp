// Texts kept in sorted vectors: whatever the order they come in, each is
// found again under its own number, once, and they are walked in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_keys.h"

namespace ft {
namespace {

// Keys that land at the front, the back and between others, one repeated.
const std::vector<std::string> kArrivals = {"m", "c", "x", "a", "mm", "", "c", "b", "z"};

TEST(TextKeys, MapFindsEachKeyUnderItsLastNumberInOrder) {
  TextMap map;
  for (std::size_t i = 0; i < kArrivals.size(); ++i) map.Set(kArrivals[i], static_cast<int>(i));
  EXPECT_EQ(map.size(), 8u);
  for (std::size_t i = 0; i < kArrivals.size(); ++i) {
    const int* found = map.Find(kArrivals[i]);
    ASSERT_NE(found, nullptr) << kArrivals[i];
    EXPECT_EQ(*found, kArrivals[i] == "c" ? 6 : static_cast<int>(i)) << kArrivals[i];
  }
  EXPECT_EQ(map.Find("d"), nullptr);
  EXPECT_EQ(map.Find("mmm"), nullptr);
  std::vector<std::string> walked;
  for (const auto& [key, value] : map) walked.push_back(key);
  EXPECT_EQ(walked, (std::vector<std::string>{"", "a", "b", "c", "m", "mm", "x", "z"}));
}

TEST(TextKeys, SetAddsOnceErasesAndWalksInOrder) {
  TextSet set;
  std::vector<bool> added;
  for (const std::string& key : kArrivals) added.push_back(set.Insert(key));
  EXPECT_EQ(added, (std::vector<bool>{true, true, true, true, true, true, false, true, true}));
  set.Erase("m");
  set.Erase("absent");
  EXPECT_FALSE(set.Contains("m"));
  EXPECT_TRUE(set.Contains("mm"));
  EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()),
            (std::vector<std::string>{"", "a", "b", "c", "mm", "x", "z"}));
}

}  // namespace
}  // namespace ft
