/*
 * Plays the game's sound effects and two music loops by mixing ready-made samples in SDL's audio
 * callback. A worker thread synthesises the samples at the device's rate and hands them over under
 * the device lock; until then the mix is silent. The game's calls change voices, loop states and
 * gain under that same lock, so the callback never meets a half-made change. Without a sound
 * device the object still answers its calls, but nothing is heard.
 */
#include "frontends/desktop/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/synth.h"

namespace ft::desktop {

namespace {

constexpr float kEffectLevel = 0.55f;
constexpr float kMusicLevel = 0.3f;

// While the lock is held SDL does not run the callback, so hold it only briefly or the sound will
// break up. With no device there is no callback, and nothing is locked.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// Rounds the mix off near full scale instead of clipping it hard.
float SoftLimit(float x) {
  // Up to 0.75 the sample passes unchanged; beyond that it bends towards 1 without a kink. An
  // input of 1.0 gives 0.875 and 1.5 gives 0.9375.
  const float a = std::fabs(x);
  if (a <= 0.75f) return x;
  const float over = (a - 0.75f) / 0.25f;
  const float limited = 0.75f + 0.25f * over / (1.0f + over);
  return x < 0 ? -limited : limited;
}

}  // namespace

SdlAudio::SdlAudio(const Reporter& report) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    report(std::string("no sound (") + SDL_GetError() + "); playing silently");
  } else {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from what was asked; SDL converts the rest, so Mix can count on
    // floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      report(std::string("no sound device (") + SDL_GetError() + "); playing silently");
    } else {
      rate_ = have.freq;
      channels_ = have.channels;
      // The device opens paused, so rate_ and channels_ are set before the first callback can read
      // them.
      SDL_PauseAudioDevice(device_, 0);
    }
  }
  // Started even without a device, so that WaitUntilReady still has something to wait for.
  synthesiser_ = std::thread([this, rate = rate_] { Synthesise(rate); });
}

SdlAudio::~SdlAudio() {
  // The worker writes to members and takes the device lock, so it must end before the device
  // closes. Closing then stops the callback before the samples are destroyed.
  if (synthesiser_.joinable()) synthesiser_.join();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Synthesise(int rate) {
  // The slow work fills local vectors without the lock; only the quick moves below hold up the
  // callback.
  std::array<std::vector<float>, kClipCount> clips;
  for (int c = 0; c < kClipCount; ++c) clips[c] = SynthesiseClip(static_cast<Clip>(c), rate);
  std::array<std::vector<float>, 2> loops = {SynthesiseMusic("FeatureMusic", rate),
                                             SynthesiseMusic("NudgeMusic", rate)};
  DeviceLock lock(device_);
  clips_ = std::move(clips);
  loops_ = std::move(loops);
  ready_ = true;
}

bool SdlAudio::WaitUntilReady() {
  if (synthesiser_.joinable()) synthesiser_.join();
  return ready_;
}

void SdlAudio::PlayOneShot(Clip clip, float, float) {
  if (!ready_ || device_ == 0) return;
  const std::vector<float>* samples = &clips_[static_cast<std::size_t>(clip)];
  // An empty clip must not get a voice, because Mix reads a sample before it checks for the end.
  if (samples->empty()) return;
  DeviceLock lock(device_);
  // A free voice, or else the one nearest its end.
  Voice* chosen = &voices_[0];
  std::size_t leastLeft = static_cast<std::size_t>(-1);
  for (Voice& v : voices_) {
    if (v.samples == nullptr) {
      chosen = &v;
      break;
    }
    const std::size_t left = v.samples->size() - v.at;
    if (left < leastLeft) {
      leastLeft = left;
      chosen = &v;
    }
  }
  chosen->samples = samples;
  chosen->at = 0;
}

MusicSource* SdlAudio::FindMusic(std::string_view name) {
  if (name == "FeatureMusic") return &featureMusic_;
  if (name == "NudgeMusic") return &nudgeMusic_;
  return nullptr;
}

// Starting a loop that is already playing lets it play on, so a part of the
// game that asks again does not make it stutter back to its start.
void SdlAudio::Loop::Play() {
  if (!playing_) audio_.SetLoopPlaying(index_, true);
  playing_ = true;
}

void SdlAudio::Loop::Stop() {
  if (playing_) audio_.SetLoopPlaying(index_, false);
  playing_ = false;
}

void SdlAudio::SetLoopPlaying(int index, bool playing) {
  // Starting and stopping both rewind, so a loop begins at its start each time.
  DeviceLock lock(device_);
  loopStates_[static_cast<std::size_t>(index)].playing = playing;
  loopStates_[static_cast<std::size_t>(index)].at = 0;
}

void SdlAudio::SetMuted(bool muted) {
  muted_ = muted;
  // Works out the gain again from the kept volume, so unmuting restores the earlier loudness.
  SetVolume(volume_);
}

void SdlAudio::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, kMaxVolume);
  // Half volume gives 0.5 here and a gain of 0.25.
  const float v = static_cast<float>(volume_) / kMaxVolume;
  DeviceLock lock(device_);
  // Loudness follows the square of the setting more evenly than the setting.
  gain_ = muted_ ? 0.0f : v * v;
}

void SdlAudio::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / audio->channels_;
  audio->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::Mix(float* out, int frames) {
  const int channels = channels_;
  std::fill(out, out + frames * channels, 0.0f);
  if (!ready_) return;
  for (int f = 0; f < frames; ++f) {
    float s = 0;
    for (Voice& v : voices_) {
      if (v.samples == nullptr) continue;
      s += (*v.samples)[v.at] * kEffectLevel;
      // A voice that reaches its end is freed at once for PlayOneShot to reuse.
      if (++v.at >= v.samples->size()) v.samples = nullptr;
    }
    for (std::size_t i = 0; i < loops_.size(); ++i) {
      LoopState& l = loopStates_[i];
      if (!l.playing || loops_[i].empty()) continue;
      s += loops_[i][l.at] * kMusicLevel;
      if (++l.at >= loops_[i].size()) l.at = 0;
    }
    const float sample = SoftLimit(s * gain_);
    for (int c = 0; c < channels; ++c) out[f * channels + c] = sample;
  }
}

}  // namespace ft::desktop
