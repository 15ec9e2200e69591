#pragma once
// The player's settings, changed on the settings panel (or by keys on a
// keyboard) and kept in the game's store as "Muted" (0 or 1), "Volume" (10 to
// 100; absent means 80), "HideHints" (1 hides the hint line), "FastPlay" (1
// runs the game's steps faster where no timing of the player's counts) and
// "NoVibration" (1 keeps a phone still), so every front end starts as it was
// left.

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
  // Fast play: the game's steps run at twice their pace outside the paced
  // states (state_table.h).
  bool fastPlay() const { return fastPlay_; }
  void ToggleFastPlay();
  // Whether a win or a feature's start gives a pulse, where the device can.
  bool vibration() const { return vibration_; }
  void ToggleVibration();
  // A front end that can vibrate says so; only then is the setting offered.
  void SetCanVibrate(bool can) { canVibrate_ = can; }
  bool canVibrate() const { return canVibrate_; }
  // Silences this run without touching the stored setting (a --mute option).
  void MuteForThisRun() { muted_ = true; }

 private:
  void SaveVolume();

  IntStore& store_;
  bool muted_ = false;
  int volume_ = kDefaultVolume;
  bool hintsShown_ = true;
  bool fastPlay_ = false;
  bool vibration_ = true;
  bool canVibrate_ = false;
};

}  // namespace ft::view
