#pragma once
// What each controller may ask of another, declared here on the ground floor
// and implemented by the controllers, so that reels/ and board/ never include
// each other and the shell reaches the reels without knowing them: the reel
// controller clears and returns the board and runs its exchange and picker
// clocks; the board pays into the reels' bank count-up, writes the message
// line and releases the holds; the game controller closes the rate prompt.
//
// A link is the controller itself seen from the floor below it: the
// controller derives from its link, and the link's calls are defined beside
// the controller (board/links.cpp, reels/links.cpp), each passing the call on
// to the controller's own function of that name. They are plain calls, not
// virtual ones: the frame step crosses them every frame, and the build's
// link-time optimisation inlines them as it did when the controllers called
// each other directly.

#include <string_view>

namespace ft {

// The board as the reel controller sees it (TrailControllerScript).
class TrailLink {
 public:
  // The draws a picker (Cash Flash, Shockwave, Vortane) makes before it
  // settles: each feature starts the board's picker count at this.
  static constexpr int kFeaturePickerDraws = 12;

  void ClearAllTrails();
  void TrailToIdle();
  void MakeExchangeButtonsVisible();
  void FlashExchangeButtons();
  // Whether an exchange is on offer (the board's canExchange).
  bool ExchangeOnOffer() const;
  // Big Shot's counter starts again from 1.
  void RestartBigShotCounter();
  // The picker count starts again from kFeaturePickerDraws.
  void RestartFeaturePicker();
  // One draw of the picker: the count goes down by one; returns what is left.
  int TakePickerDraw();

 protected:
  ~TrailLink() = default;
};

// The reel controller as the board and the game controller see it
// (ReelControllerScript).
class ReelLink {
 public:
  void HideRateMyApp();
  void SetBestNudgeWinText();
  // The pounds the bank count-up is to pay (the reels' addToBank): set, or
  // raised by more.
  void SetBankToCountUp(int pounds);
  void AddBankToCountUp(int pounds);
  void SetMessage(std::string_view text);
  void ReleaseHolds();
  void RestartGameOverTimer();

 protected:
  ~ReelLink() = default;
};

}  // namespace ft
