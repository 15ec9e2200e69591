#pragma once
// Sound through SDL: the synthesised clips play as overlapping one-shot voices
// and the two music loops as sources that repeat until stopped, all mixed in
// SDL's audio callback. The sounds are synthesised on a worker thread at
// start-up so that the first frame does not wait for them; anything asked for
// before they are ready is skipped. Without a sound device the game plays on
// silently.

#include <SDL.h>

#include <array>
#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

#include "frontends/desktop/report.h"
#include "platform/platform.h"

namespace ft::desktop {

class SdlAudio final : public Audio {
 public:
  static constexpr int kMaxVolume = 100;

  explicit SdlAudio(const Reporter& report);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayOneShot(Clip clip, float x, float y) override;
  MusicSource* FindMusic(std::string_view name) override;

  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  // 0 to kMaxVolume.
  void SetVolume(int volume);
  int volume() const { return volume_; }
  // Holds the device still (while the window is minimised).
  void Pause(bool paused);
  // Waits for the synthesiser; true when the sounds exist.
  bool WaitUntilReady();
  bool hasDevice() const { return device_ != 0; }

 private:
  class Loop final : public MusicSource {
   public:
    Loop(SdlAudio& audio, int index) : audio_(audio), index_(index) {}
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override { return playing_; }

   private:
    SdlAudio& audio_;
    int index_;
    bool playing_ = false;
  };

  struct Voice {
    const std::vector<float>* samples = nullptr;
    std::size_t at = 0;
  };
  struct LoopState {
    bool playing = false;
    std::size_t at = 0;
  };

  static void Callback(void* self, Uint8* stream, int bytes);
  void Mix(float* out, int frames);
  void Synthesise(int rate);
  void SetLoopPlaying(int index, bool playing);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  std::thread synthesiser_;
  std::atomic<bool> ready_{false};
  std::array<std::vector<float>, kClipCount> clips_;
  std::array<std::vector<float>, 2> loops_;
  // Touched by the callback: changed only with the device locked.
  std::array<Voice, 24> voices_{};
  std::array<LoopState, 2> loopStates_{};
  float gain_ = 0.8f;
  Loop featureMusic_{*this, 0};
  Loop nudgeMusic_{*this, 1};
  bool muted_ = false;
  int volume_ = 80;
};

}  // namespace ft::desktop
