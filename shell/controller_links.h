#pragma once
// What each controller may ask of another, declared here on the ground floor
// and implemented by the controllers, so that reels/ and board/ never include
// each other and the shell reaches the reels without knowing them: the reel
// controller clears and returns the board and runs its exchange and picker
// clocks; the board pays into the reels' bank count-up, writes the message
// line and releases the holds; the game controller closes the rate prompt.

#include <string_view>

namespace ft {

// The board as the reel controller sees it (TrailControllerScript).
class TrailLink {
 public:
  // The draws a picker (Cash Flash, Shockwave, Vortane) makes before it
  // settles: each feature starts the board's picker count at this.
  static constexpr int kFeaturePickerDraws = 12;

  virtual void ClearAllTrails() = 0;
  virtual void TrailToIdle() = 0;
  virtual void MakeExchangeButtonsVisible() = 0;
  virtual void FlashExchangeButtons() = 0;
  // Whether an exchange is on offer (the board's canExchange).
  virtual bool ExchangeOnOffer() const = 0;
  // Big Shot's counter starts again from 1.
  virtual void RestartBigShotCounter() = 0;
  // The picker count starts again from kFeaturePickerDraws.
  virtual void RestartFeaturePicker() = 0;
  // One draw of the picker: the count goes down by one; returns what is left.
  virtual int TakePickerDraw() = 0;

 protected:
  ~TrailLink() = default;
};

// The reel controller as the board and the game controller see it
// (ReelControllerScript).
class ReelLink {
 public:
  virtual void HideRateMyApp() = 0;
  virtual void SetBestNudgeWinText() = 0;
  // The pounds the bank count-up is to pay (the reels' addToBank): set, or
  // raised by more.
  virtual void SetBankToCountUp(int pounds) = 0;
  virtual void AddBankToCountUp(int pounds) = 0;
  virtual void SetMessage(std::string_view text) = 0;
  virtual void ReleaseHolds() = 0;
  virtual void RestartGameOverTimer() = 0;

 protected:
  ~ReelLink() = default;
};

}  // namespace ft
