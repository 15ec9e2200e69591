// Spinning and stopping the reels, and the per-reel plumbing of the reel
// controller.

#include <array>
#include <cstdint>
#include <cstring>

#include "reels/reel_controller.h"
#include "reels/strips.h"
#include "shell/game_controller.h"
#include "shell/saturating.h"
#include "shell/screen_layout.h"
#include "shell/sound_effects_helper.h"
#include "shell/text_format.h"

namespace ft {

ReelControllerScript::ReelControllerScript(SharedState& shared, ScreenLayout& layout, Platform platform,
                                           const FrameTime& time, SoundEffectsHelper& sounds)
    : shared_(shared), layout_(layout), platform_(platform), time_(time), sounds_(sounds) {
  for (int reel = 1; reel <= 3; ++reel) {
    for (int i = 0; i < kStripLength; ++i) layout_.SetSymbol(reel, i, SymbolAt(reel, i));
  }
}

ReelControllerScript::ReelFields ReelControllerScript::Reel(int n) {
  switch (n) {
    case 1:
      return {1,
              reel1Position,
              spinLength1,
              currentSpin1,
              reel1End,
              hold1,
              tempReel1Pos,
              addToTrail1,
              bonus1,
              superHoldPos1,
              superHoldNugeDown1,
              superHoldHold1,
              hold1Button,
              hold1ButtonText,
              reel1};
    case 2:
      return {2,
              reel2Position,
              spinLength2,
              currentSpin2,
              reel2End,
              hold2,
              tempReel2Pos,
              addToTrail2,
              bonus2,
              superHoldPos2,
              superHoldNugeDown2,
              superHoldHold2,
              hold2Button,
              hold2ButtonText,
              reel2};
    default:
      return {3,
              reel3Position,
              spinLength3,
              currentSpin3,
              reel3End,
              hold3,
              tempReel3Pos,
              addToTrail3,
              bonus3,
              superHoldPos3,
              superHoldNugeDown3,
              superHoldHold3,
              hold3Button,
              hold3ButtonText,
              reel3};
  }
}

void ReelControllerScript::PlayMusic(std::string_view name) { ft::PlayMusic(platform_.audio, name); }

void ReelControllerScript::StopMusic(std::string_view name) { ft::StopMusic(platform_.audio, name); }

void ReelControllerScript::SetMessage(std::string_view text) { lcdText->text = text; }

void ReelControllerScript::AddBankToCountUp(int pounds) { addToBank = SaturatingAdd(addToBank, pounds); }

void ReelControllerScript::SetMessageWithNumber(std::string_view prefix, int value) {
  lcdText->text = MessageBuilder().Add(prefix).Add(value).view();
}

void ReelControllerScript::FlashStartButton() { startButton->image.color = Flash(); }

// One step forward moves every image down by spinSpeed; the image that falls
// below the lower wrap line goes back to the top, and the position on the win
// line moves on by one. Two steps make one symbol pitch. The step runs for
// every reel in every spinning frame, so it works on local copies and counts
// the wraps before it moves the position on by as many.
static_assert(2 * kSpinSpeed == ScreenLayout::kSymbolPitch, "two steps make one symbol pitch");

void ReelControllerScript::MoveReel(int n) { AdvancePosition(ReelPosition(n), StepImages(n, true)); }

void ReelControllerScript::MoveReelUp(int n) { AdvancePosition(ReelPosition(n), -StepImages(n, false)); }

float& ReelControllerScript::ReelPosition(int n) {
  return n == 1 ? reel1Position : n == 2 ? reel2Position : reel3Position;
}

namespace {

using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));
using StripImages = std::array<Image, kStripLength>;

// Moves every image of a strip by step, down or up, and wraps the one that
// leaves the strip (below the lower wrap line going down, above the upper one
// going up) to the other end; returns how many wrapped. Four images at a
// time, without a branch: the one wrapping image in 26 stands where no
// predictor could guess. The wrap subtracts the strip's span or 0, which
// leaves every other y exactly as it was (-0 included).
template <bool kDown>
[[gnu::always_inline]] inline int MoveImages(StripImages& images, float step, float line) {
  constexpr float kStripSpan = kStripLength * ScreenLayout::kSymbolPitch;
  constexpr float span = kDown ? -kStripSpan : kStripSpan;
  std::int32_t bits = 0;
  std::memcpy(&bits, &span, sizeof bits);  // (the web build's library has no bit_cast)
  const Ints4 spanBits = bits + Ints4{};
  Ints4 wrapped = {};
  std::size_t i = 0;
  for (; i + 4 <= images.size(); i += 4) {
    Floats4 y = {images[i].position.y, images[i + 1].position.y, images[i + 2].position.y,
                 images[i + 3].position.y};
    y = kDown ? y - step : y + step;
    const Ints4 out = kDown ? y < line : y > line;
    y -= reinterpret_cast<Floats4>(spanBits & out);
    for (std::size_t k = 0; k < 4; ++k) images[i + k].position.y = y[k];
    wrapped -= out;
  }
  int wraps = wrapped[0] + wrapped[1] + wrapped[2] + wrapped[3];
  for (; i < images.size(); ++i) {
    const float y = kDown ? images[i].position.y - step : images[i].position.y + step;
    const bool out = kDown ? y < line : y > line;
    images[i].position.y = y - (out ? span : 0.0f);
    wraps += out ? 1 : 0;
  }
  return wraps;
}

// On x86-64 (with g++) the move has a second build for processors with
// SSE4.1, chosen when the program loads: it puts each y into and takes it out
// of its lane in one instruction instead of up to three. Both builds compute
// the same values. ThreadSanitizer's build has one: the loader chooses
// before the sanitizer's runtime is up, and its instrumented chooser crashes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__) && \
    !defined(__SANITIZE_THREAD__)
#define FT_LANE_CLONES __attribute__((target_clones("sse4.1", "default")))
#else
#define FT_LANE_CLONES
#endif

FT_LANE_CLONES int MoveImagesDown(StripImages& images, float step, float line) {
  return MoveImages<true>(images, step, line);
}

FT_LANE_CLONES int MoveImagesUp(StripImages& images, float step, float line) {
  return MoveImages<false>(images, step, line);
}

#undef FT_LANE_CLONES

}  // namespace

// Moves every image of reel n by spinSpeed, down or up (see MoveImages), on
// the layout's own images (the ones reel n's pointers name), side by side, so
// that every load is at a fixed distance from one address.
int ReelControllerScript::StepImages(int n, bool down) {
  StripImages& images = layout_.ReelImages(n);
  const float step = static_cast<float>(spinSpeed);
  return down ? MoveImagesDown(images, step, belowReel.y) : MoveImagesUp(images, step, aboveReel.y);
}

// Moves a reel's position on the win line by whole positions, forward for a
// positive count, wrapping from the last position to 1 and back at each one.
void ReelControllerScript::AdvancePosition(float& position, int positions) {
  float p = position;
  for (; positions > 0; --positions) {
    p += 1;
    if (p > kStripLength) p = 1;
  }
  for (; positions < 0; ++positions) {
    p -= 1;
    if (p < 1) p = kStripLength;
  }
  position = p;
}

void ReelControllerScript::MoveReelForwardOnePosition(int n) {
  MoveReel(n);
  MoveReel(n);
}

void ReelControllerScript::MoveReelBackOnePosition(int n) {
  MoveReelUp(n);
  MoveReelUp(n);
}

bool ReelControllerScript::SpinReelsWouldAct() const {
  using S = GameState;
  return In(shared_.gameState, S::StartScreen, S::GameOver, S::Idle, S::IdleHold, S::SuperHold, S::ReelSkill,
            S::SkillShot, S::WinSeriesRepeat, S::ShockwaveRepeat, S::VortaneRepeat, S::JackpotRepeat);
}

void ReelControllerScript::SpinReels() {
  if (!SpinReelsWouldAct()) return;
  if (In(shared_.gameState, GameState::StartScreen, GameState::GameOver)) {
    gameController->HideCredits();
    HideRateMyApp();
    gameController->GAsendGameStarted();
  }
  if (In(shared_.gameState, GameState::Idle, GameState::IdleHold, GameState::StartScreen,
         GameState::GameOver)) {
    StartSpin();
  }
  if (shared_.gameState == GameState::SuperHold) FinishSuperHold();
  if (shared_.gameState == GameState::ReelSkill) FinishReelSkill();
  if (shared_.gameState == GameState::SkillShot) shared_.gameState = GameState::SkillShotChoose;
  if (In(shared_.gameState, GameState::WinSeriesRepeat, GameState::ShockwaveRepeat, GameState::VortaneRepeat,
         GameState::JackpotRepeat)) {
    AnswerRepeat();
  }
}

void ReelControllerScript::StartNewGame() {
  shared_.bank = 0;
  shared_.plays = kPlaysPerGame;
  shared_.trail1 = shared_.trail2 = shared_.trail3 = 0;
  trailController->ClearAllTrails();
}

void ReelControllerScript::StartSpin() {
  checkedForBonus = false;
  if (In(shared_.gameState, GameState::GameOver, GameState::StartScreen)) StartNewGame();
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    if (!r.hold) r.holdButton->image.color = redDark;
  }
  collectButton->image.color = redDark;
  startButton->image.color = redDark;
  spinLength1 = static_cast<float>(2 * Draw(kSpinRuns[0].least, kSpinRuns[0].most));
  spinLength2 = static_cast<float>(2 * Draw(kSpinRuns[1].least, kSpinRuns[1].most));
  spinLength3 = static_cast<float>(2 * Draw(kSpinRuns[2].least, kSpinRuns[2].most));
  currentSpin1 = currentSpin2 = currentSpin3 = 0;
  shared_.plays = SaturatingSub(shared_.plays, 1);
  shared_.gameState = GameState::Spinning;
}

// One step of a reel's run; a held reel finishes its run at once, unmoved.
ReelControllerScript::ReelMotion ReelControllerScript::Motion(int n) {
  switch (n) {
    case 1:
      return {currentSpin1, spinLength1, reel1End, hold1};
    case 2:
      return {currentSpin2, spinLength2, reel2End, hold2};
    default:
      return {currentSpin3, spinLength3, reel3End, hold3};
  }
}

void ReelControllerScript::RunReelOneStep(int n) { RunReelOneStep(n, Motion(n)); }

void ReelControllerScript::RunReelOneStep(int n, const ReelMotion& r) {
  if (r.hold) {
    r.currentSpin = r.spinLength;
  } else {
    MoveReel(n);
    r.currentSpin += 1;
  }
}

// Runs one reel one step of its spin; true once it has run its length. A held
// reel stops without its stop sound.
template <int N>
bool ReelControllerScript::SpinReelOneStep() {
  const ReelMotion r = Motion(N);
  if (r.currentSpin < r.spinLength) RunReelOneStep(N, r);
  if (r.currentSpin == r.spinLength && r.end < 2 && !r.hold) {
    r.end = 2;
    Sounds().ReelSound();
  }
  return r.currentSpin == r.spinLength;
}

void ReelControllerScript::SpinningStep() {
  // (The layout's own highlights, the ones reelHighlight names, side by side.)
  for (Image& h : layout_.ReelHighlight) h.color = alphaFull;
  bool stopped1 = SpinReelOneStep<1>();
  bool stopped2 = SpinReelOneStep<2>();
  bool stopped3 = SpinReelOneStep<3>();
  if (!(stopped1 && stopped2 && stopped3)) return;
  // The return to idle here only releases the holds: the line's evaluation
  // and the count-up replace the state it chose.
  GoToIdle();
  CheckWin();
  reel1End = reel2End = reel3End = 0;
  if (shared_.gameState != GameState::Trail2) {
    SetMessage("");
    CheckTrails();
  }
}

}  // namespace ft
