/*
 * Holds each setting twice, as a member and as an integer in the store, which the constructor
 * reads once and every toggle or volume step writes back after changing the member.
 */
#include "frontends/view/sound_settings.h"

#include <algorithm>

namespace ft::view {

namespace {
// The settings' store keys.
constexpr const char* kMuted = "Muted";
constexpr const char* kVolume = "Volume";
constexpr const char* kHideHints = "HideHints";
constexpr const char* kFastPlay = "FastPlay";
constexpr const char* kNoVibration = "NoVibration";
}  // namespace

SoundSettings::SoundSettings(IntStore& store) : store_(store) {
  muted_ = store_.GetInt(kMuted) != 0;
  const int stored = store_.GetInt(kVolume);
  // Zero or less falls back to 80, so a stored 0 never means silence; a stored 5 becomes 10 and
  // 250 becomes 100.
  volume_ = stored > 0 ? std::clamp(stored, kLeast, kMost) : kDefaultVolume;
  // Hints and vibration are stored inverted, so a 0 in the store leaves both on.
  hintsShown_ = store_.GetInt(kHideHints) == 0;
  fastPlay_ = store_.GetInt(kFastPlay) != 0;
  vibration_ = store_.GetInt(kNoVibration) == 0;
}

void SoundSettings::ToggleFastPlay() {
  fastPlay_ = !fastPlay_;
  store_.SetInt(kFastPlay, fastPlay_ ? 1 : 0);
}

void SoundSettings::ToggleVibration() {
  vibration_ = !vibration_;
  store_.SetInt(kNoVibration, vibration_ ? 0 : 1);
}

void SoundSettings::ToggleHints() {
  hintsShown_ = !hintsShown_;
  store_.SetInt(kHideHints, hintsShown_ ? 0 : 1);
}

void SoundSettings::ToggleMute() {
  muted_ = !muted_;
  store_.SetInt(kMuted, muted_ ? 1 : 0);
}

void SoundSettings::Louder() {
  volume_ = std::min(kMost, volume_ + kStep);
  SaveVolume();
}

void SoundSettings::Quieter() {
  volume_ = std::max(kLeast, volume_ - kStep);
  SaveVolume();
}

void SoundSettings::SaveVolume() { store_.SetInt(kVolume, volume_); }

}  // namespace ft::view
