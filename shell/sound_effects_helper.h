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

  // One call per clip, named after it: BlipSound plays Clip::Blip, and so on.
#define FT_SOUND_CALL(clip, ...) \
  void clip##Sound() { MakeSound(Clip::clip); }
  FT_CLIPS(FT_SOUND_CALL)
#undef FT_SOUND_CALL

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

// The name of the bank's operation that plays the clip ("BlipSound").
std::string_view ClipOperationName(Clip clip);

}  // namespace ft
