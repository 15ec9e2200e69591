/*
 * Holds routines in fixed slots, where a null pointer marks a free one and busy_ must match the
 * number taken.
 */
#include "platform/frame_waiter.h"

namespace ft {

void FrameWaiter::Start(Routine& routine) {
  for (WaitingSlot& s : slots_) {
    if (s.routine == nullptr) {
      s.routine = &routine;
      s.left = 0;
      ++busy_;
      // Runs the routine to its first wait now, not next frame.
      Advance(0);
      return;
    }
  }
}

void FrameWaiter::Advance(float dt) {
  if (busy_ == 0) return;
  for (WaitingSlot& s : slots_) {
    if (s.routine == nullptr) continue;
    s.left -= dt;
    if (s.left > 0) continue;
    float wait = s.routine->Resume();
    if (wait < 0) {
      s.routine = nullptr;
      --busy_;
    } else {
      // Overshoot is dropped: a wait of 0.5 starts at 0.5 even if left was -0.02.
      s.left = wait;
    }
  }
}

void FrameWaiter::SetSlots(const WaitingSlots& slots) {
  slots_ = slots;
  // Recounted because Advance skips every slot when busy_ is 0.
  busy_ = static_cast<int>(waiting());
}

std::size_t FrameWaiter::waiting() const {
  std::size_t n = 0;
  for (const WaitingSlot& s : slots_) n += s.routine != nullptr ? 1 : 0;
  return n;
}

}  // namespace ft
