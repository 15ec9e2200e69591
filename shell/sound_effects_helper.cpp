#include "shell/sound_effects_helper.h"

#include <array>

namespace ft {

void SoundEffectsHelper::OnCreate() {
  if (first_.inUse_ != nullptr) log_.Error("Multiple instances of SoundEffectsHelper!");
  first_.inUse_ = this;
}

const char* ClipOperationName(Clip clip) {
  static constexpr std::array<const char*, kClipCount> kNames = {
      "BlipSound",     "BonusSound", "CancelSound",    "GameOverSound",  "HoldSound", "JackpotSound",
      "NudgesSound",   "ReelSound",  "TrailHeldSound", "WinCashSound",   "PickSound", "VortaneSound",
      "ExchangeSound", "LoseSound",  "YesSound",       "AddToBankSound", "StepSound"};
  return kNames[static_cast<std::size_t>(clip)];
}

}  // namespace ft
