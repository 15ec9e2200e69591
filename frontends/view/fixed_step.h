#pragma once
// The game is stepped 60 times a second of real time whatever the display's
// refresh rate: the reels move a step per frame, so on a 120 Hz screen they
// would otherwise spin twice as fast. Real time is gathered and paid out in
// whole steps; after a stall at most kMaxSteps are run and the rest of the
// time is dropped, so the machine never races to catch up.

#include <algorithm>
#include <cmath>

namespace ft::view {

class FixedStep {
 public:
  static constexpr double kStep = 1.0 / 60;
  static constexpr int kMaxSteps = 4;
  // A display at 60 Hz delivers frames a little early or late; a step may
  // borrow this much from the next frame's time so that each frame gets one
  // step instead of alternately none and two.
  static constexpr double kSlack = 0.002;

  // Adds real seconds and returns the number of steps due now.
  int Advance(double seconds) {
    held_ += std::max(0.0, seconds);
    int due = static_cast<int>(std::floor((held_ + kSlack) / kStep));
    if (due > kMaxSteps) {
      due = kMaxSteps;
      held_ = std::fmod(held_, kStep);
      return due;
    }
    held_ -= due * kStep;
    return due;
  }

  // Forgets the time gathered so far (after a pause).
  void Reset() { held_ = 0; }
  double held() const { return held_; }

 private:
  double held_ = 0;
};

}  // namespace ft::view
