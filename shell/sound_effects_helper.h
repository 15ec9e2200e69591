#pragma once
// The sound bank: the one place through which the game plays its short
// effects. Every call plays its clip once, to the end, at the bank's position,
// without stopping anything else.

#include <string_view>

#include "platform/controls.h"
#include "platform/platform.h"

namespace ft {

// The game instance owns its bank and hands every controller a reference to
// it. A screen holds one bank; a further bank placed on the same screen is a
// fault of the layout, reported when it is created, after which it is the
// bank in use: the screen's first bank plays its effects through it.
class SoundEffectsHelper {
 public:
  SoundEffectsHelper(Audio& audio, ErrorLog& log, Vec2 position = {})
      : audio_(audio), log_(log), position_(position), first_(*this) {}
  // A further bank on the screen of `first`.
  SoundEffectsHelper(SoundEffectsHelper& first, Vec2 position)
      : audio_(first.audio_), log_(first.log_), position_(position), first_(first) {}
  SoundEffectsHelper(const SoundEffectsHelper&) = delete;
  SoundEffectsHelper& operator=(const SoundEffectsHelper&) = delete;

  // Registers this bank as the one in use on its screen; when another bank is
  // registered already the layout's fault is reported, and the newer bank wins.
  void OnCreate();
  // The bank the screen's effects play through: the last one registered.
  const SoundEffectsHelper& inUse() const { return first_.inUse_ != nullptr ? *first_.inUse_ : *this; }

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
  void MakeSound(Clip clip) const {
    const SoundEffectsHelper& bank = inUse();
    bank.audio_.PlayOneShot(clip, bank.position_.x, bank.position_.y);
  }

  Audio& audio_;
  ErrorLog& log_;
  Vec2 position_;
  SoundEffectsHelper& first_;            // the screen's first bank: itself, for that one
  SoundEffectsHelper* inUse_ = nullptr;  // kept by the first bank: the last one registered
};

// The operation names of the seventeen clips, in the bank's order.
std::string_view ClipOperationName(Clip clip);

}  // namespace ft
