#pragma once
// The sound bank: the one place through which the game plays its short
// effects. Every call plays its clip once, to the end, at the bank's position,
// without stopping anything else.

#include "platform/controls.h"
#include "platform/platform.h"
#include "shell/shared_state.h"

namespace ft {

class SoundEffectsHelper {
 public:
  SoundEffectsHelper(SharedState& shared, Audio& audio, ErrorLog& log, Vec2 position = {})
      : shared_(shared), audio_(audio), log_(log), position_(position) {}

  // Registers this bank as the one in use; a second live bank is an error in
  // the layout, reported once, and the newer bank wins.
  void OnCreate();

  void BlipSound() { MakeSound(Clip::Blip); }
  void BonusSound() { MakeSound(Clip::Bonus); }
  void CancelSound() { MakeSound(Clip::Cancel); }
  void GameOverSound() { MakeSound(Clip::GameOver); }
  void HoldSound() { MakeSound(Clip::Hold); }
  void JackpotSound() { MakeSound(Clip::Jackpot); }
  void NudgesSound() { MakeSound(Clip::Nudges); }
  void ReelSound() { MakeSound(Clip::Reel); }
  void TrailHeldSound() { MakeSound(Clip::TrailHeld); }
  void WinCashSound() { MakeSound(Clip::WinCash); }
  void PickSound() { MakeSound(Clip::Pick); }
  void VortaneSound() { MakeSound(Clip::Vortane); }
  void ExchangeSound() { MakeSound(Clip::Exchange); }
  void LoseSound() { MakeSound(Clip::Lose); }
  void YesSound() { MakeSound(Clip::Yes); }
  void AddToBankSound() { MakeSound(Clip::AddToBank); }
  void StepSound() { MakeSound(Clip::Step); }

  Vec2 position() const { return position_; }

 private:
  void MakeSound(Clip clip) { audio_.PlayOneShot(clip, position_.x, position_.y); }

  SharedState& shared_;
  Audio& audio_;
  ErrorLog& log_;
  Vec2 position_;
};

// The operation names of the seventeen clips, in the bank's order.
const char* ClipOperationName(Clip clip);

}  // namespace ft
