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
  std::size_t waiting() const;

 private:
  struct Slot {
    Routine* routine = nullptr;
    float left = 0;
  };
  static constexpr int kSlots = 8;
  Slot slots_[kSlots];
};

}  // namespace ft
