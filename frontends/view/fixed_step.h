#pragma once
// The game is stepped 60 times a second of real time whatever the display's
// refresh rate: the reels move a step per frame, so on a 120 Hz screen they
// would otherwise spin twice as fast. Real time is gathered and paid out in
// whole steps; after a stall at most kMaxSteps steps' worth of time is paid
// and the rest dropped, so the machine never races to catch up.
//
// A step may also be bought at a higher speed: fast play, or a faster
// replay, runs the same steps in less real time. The speed is asked before
// each step, since a step may enter a state that must keep its pace.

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

  // Adds real seconds and returns the number of steps due now, at the pace
  // of 60 a second.
  int Advance(double seconds) {
    return Run(
        seconds, [] { return 1.0; }, [] {});
  }

  // Adds real seconds and runs the steps they pay for: before each step,
  // speed() says how many times 60 steps a second it runs at (1 or more),
  // and step() runs it. Returns the number of steps run.
  template <typename Speed, typename Step>
  int Run(double seconds, Speed&& speed, Step&& step) {
    held_ += std::max(0.0, seconds);
    const bool stalled = held_ + kSlack >= (kMaxSteps + 1) * kStep;
    const double left = stalled ? std::fmod(held_, kStep) : 0;
    // After a stall only kMaxSteps steps' worth is paid, without borrowing.
    if (stalled) held_ = kMaxSteps * kStep;
    const double borrow = stalled ? kTiny : kSlack;
    int ran = 0;
    for (;;) {
      const double cost = kStep / std::max(1.0, static_cast<double>(speed()));
      if (held_ + borrow < cost) break;
      held_ -= cost;
      step();
      ++ran;
    }
    if (stalled) held_ = left;
    return ran;
  }

  // Forgets the time gathered so far (after a pause).
  void Reset() { held_ = 0; }
  double held() const { return held_; }

 private:
  // What rounding may leave of the last whole step after a stall.
  static constexpr double kTiny = 1e-9;
  double held_ = 0;
};

}  // namespace ft::view
