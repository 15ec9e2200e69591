#pragma once
// The player's settings, changed on the settings panel (or by keys on a
// keyboard) and kept in the game's store as "Muted" (0 or 1), "Volume" (10 to
// 100; absent means 80) and "HideHints" (1 hides the hint line), so every
// front end starts as it was left.

#include "platform/platform.h"

namespace ft::view {

class SoundSettings {
 public:
  static constexpr int kDefaultVolume = 80;
  static constexpr int kStep = 10;
  static constexpr int kLeast = 10;
  static constexpr int kMost = 100;

  // Reads the stored settings; a stored volume out of range is brought into it.
  explicit SoundSettings(IntStore& store);

  bool muted() const { return muted_; }
  int volume() const { return volume_; }
  // What to play at: 0 while muted, else the volume (percent).
  int audible() const { return muted_ ? 0 : volume_; }

  // Each change is saved at once.
  void ToggleMute();
  void Louder();
  void Quieter();
  // Whether the hint line under the message display shows.
  bool hintsShown() const { return hintsShown_; }
  void ToggleHints();
  // Silences this run without touching the stored setting (a --mute option).
  void MuteForThisRun() { muted_ = true; }

 private:
  void SaveVolume();

  IntStore& store_;
  bool muted_ = false;
  int volume_ = kDefaultVolume;
  bool hintsShown_ = true;
};

}  // namespace ft::view
