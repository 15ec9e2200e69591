/*
 * Registers banks with their screen's first bank and names clips through their operations.
 */
#include "shell/sound_effects_helper.h"

#include "shell/operation.h"

namespace ft {

void SoundEffectsHelper::OnCreate() {
  // Tested before the assignment, which would make it non-null even for a lone bank.
  if (first_.inUse_ != nullptr) log_.Error("Multiple instances of SoundEffectsHelper!");
  first_.inUse_ = this;
}

std::string_view ClipOperationName(Clip clip) { return OperationName(SoundOperation(clip)); }

}  // namespace ft
