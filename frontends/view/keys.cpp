/*
 * Finds a key's button through a table of member pointers, so the table serves whichever layout is
 * passed in.
 */
#include "frontends/view/keys.h"

namespace ft::view {

namespace {

struct Key {
  char key;
  Button ScreenLayout::*button;
};

constexpr Key kKeys[] = {
    {' ', &ScreenLayout::StartButton},        {'\r', &ScreenLayout::StartButton},
    {'1', &ScreenLayout::Hold1Button},        {'2', &ScreenLayout::Hold2Button},
    {'3', &ScreenLayout::Hold3Button},        {'c', &ScreenLayout::CollectButton},
    {'x', &ScreenLayout::BoardCollectButton}, {'h', &ScreenLayout::HiButton},
    {'l', &ScreenLayout::LoButton},           {'s', &ScreenLayout::StepButton},
};

}  // namespace

const Button* ButtonForKey(const ScreenLayout& layout, char key) {
  // Matching is exact: 'c' gives CollectButton, 'C' gives null.
  for (const Key& k : kKeys) {
    // The result points into the caller's layout and must not outlive it.
    if (k.key == key) return &(layout.*k.button);
  }
  return nullptr;
}

}  // namespace ft::view
