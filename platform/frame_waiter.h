#pragma once
// The waiter every host uses: waiting routines resume as the game's frame time
// passes. A few fixed slots, so that starting and resuming never allocate.

#include <cstddef>

#include "platform/platform.h"

namespace ft {

class FrameWaiter final : public Waiter {
 public:
  void Start(Routine& routine) override;
  // Advances waiting time by dt and resumes every routine that is due.
  void Advance(float dt) override;
  WaitingSlots Slots() const override { return slots_; }
  void SetSlots(const WaitingSlots& slots) override;
  std::size_t waiting() const;

 private:
  WaitingSlots slots_{};
  // How many slots hold a routine: most frames have none waiting, and then
  // the slots need not be looked at.
  int busy_ = 0;
};

}  // namespace ft
