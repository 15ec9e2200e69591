#pragma once
// TrailControllerScript: the feature board. Three trails of 16 steps (features,
// cash, nudges), their lamps and the symbol lamps of the cash trail, the offer
// and its collect, the hi-lo gamble, the exchange buttons, and the board
// features: the start-screen chase, the jackpot animation, Big Shot, Skill
// Shot, Shockwave and Vortane.

#include <array>
#include <string_view>

#include "platform/controls.h"
#include "platform/platform.h"
#include "shell/controller_links.h"
#include "shell/shared_state.h"
#include "shell/text_format.h"

namespace ft {

class ScreenLayout;
class SoundEffectsHelper;
class GameControllerScript;

class TrailControllerScript final : public TrailLink {
 public:
  TrailControllerScript(SharedState& shared, ScreenLayout& layout, Platform platform, const FrameTime& time,
                        SoundEffectsHelper& sounds);

  void Connect(ReelLink& reel, GameControllerScript& game) {
    reelController = &reel;
    gameController = &game;
  }

  void OnScreenStart();
  void FrameStep();

  // Lamps and progression.
  void CheckTrailLights();
  void ClearTrail1() { ClearTrail(1); }
  void ClearTrail2() { ClearTrail(2); }
  void ClearTrail3() { ClearTrail(3); }
  void ClearAllTrails();
  void TrailToIdle();

  // Whether a press of each operation would change the game now. Each
  // operation tests its own guard first, and the view asks the same guard
  // whether to show the control that presses it as live.
  bool CollectTrailWouldAct() const;
  bool GambleWouldAct() const;  // GambleHi and GambleLo
  bool StepHiLoWouldAct() const;
  bool SwapTrailWouldAct(int number) const;

  // The feature trail and its collect.
  void StartFeatureTrail();
  void CollectTrail();
  void FlashFeature();

  // Hi-lo gamble.
  void GambleHi() { Gamble(true); }
  void GambleLo() { Gamble(false); }
  void StepHiLo();
  void CheckHiLoWin();
  void SpinningHiLo();

  // Exchange.
  void CheckIfCanExchange();
  // SwapTrail1..SwapTrail10 are row 1 (index 0..9), SwapTrail11..20 row 2.
  void SwapTrail(int number);
  void FlashExchangeButtons();
  void MakeExchangeButtonsVisible();

  template <typename V>
  void VisitFields(V& v);
  template <typename V>
  void VisitControlFields(V& v);

  // What the reels ask of the board (TrailLink).
  bool ExchangeOnOffer() const { return canExchange; }
  void RestartBigShotCounter() { bigShotCounter = 1; }
  void RestartFeaturePicker() { featurePickerAmount = kFeaturePickerDraws; }
  int TakePickerDraw();
  // Hidden Cash's three amounts, drawn when the feature starts and shown
  // only by the pick.
  void DrawHiddenCash();

  // --- Fields, in the board's declaration order ---------------------------

  int featurePickerAmount = kFeaturePickerDraws;
  GameControllerScript* gameController = nullptr;
  ReelLink* reelController = nullptr;
  int hiLoNumber = 12;
  int previousHiLoNumber = 0;
  bool gambleHi = false;
  // The hi-lo spin's frames, which the machine never changes.
  static constexpr int kHiLoSpinFrames = 50;
  int spinLength = kHiLoSpinFrames;
  int currentSpin = 0;
  float flashTimer = 0;
  float flashTimerMax = 1;
  std::array<Button*, 10> exchange1{}, exchange2{};
  std::array<bool, 10> canExchange1{}, canExchange2{};
  int numberOfExchanges = 4;
  Button* hiButton = nullptr;
  Button* loButton = nullptr;
  Label* hiloText = nullptr;
  Button* stepButton = nullptr;
  Label* step1Text = nullptr;
  Label* step2Text = nullptr;
  Label* step3Text = nullptr;
  Label* vortaneText = nullptr;
  Button* collectButton = nullptr;
  // trail1_1 .. trail3_16: images for steps 1-5, labels for steps 6-16.
  std::array<std::array<Image*, 5>, 3> trailStepImages{};
  std::array<std::array<Label*, 11>, 3> trailStepLabels{};
  // cherry1 .. diamond3, in symbol-code order.
  std::array<std::array<Image*, 3>, 10> symbolLamps{};

  Color redDark{0.4f, 0, 0, 1};
  Color redDarkButton{0.8f, 0, 0, 1};
  Color redLight{1, 0, 0, 1};
  Color blueDark{0, 0, 0.7f, 1};
  Color blueLight{0, 0.4f, 1, 1};
  Color greenDark{0, 0.6f, 0, 1};
  Color greenLight{0, 1, 0, 1};
  Color alphaHalf{1, 1, 1, 0.5f};
  Color alphaNone{1, 1, 1, 1};

  bool bigShotCountingUp = true;
  int bigShotCounter = 1;
  float bigShotTimer = 0;
  float skillShotTimer = 0;
  bool skillShotCountingUp1 = true, skillShotCountingUp2 = true, skillShotCountingUp3 = true;
  float shockwaveTimer = 0;
  float shockwaveStartTimer = 0;
  int shockwaveAmount = 6;
  float vortaneTimer = 0;
  int vortaneAmount1 = 6, vortaneAmount2 = 6, vortaneAmount3 = 6;
  float gameOverTimer = 0;
  bool canExchange = false;

  // The lamp of step k (1..16) of trail t (1..3).
  Color& LampColor(int t, int k);

 private:
  Color Lit(int t) const { return t == 1 ? blueLight : t == 2 ? redLight : greenLight; }
  Color Unlit(int t) const { return t == 1 ? blueDark : t == 2 ? redDark : greenDark; }
  SoundEffectsHelper& Sounds() { return sounds_; }
  void StopMusic(std::string_view name);
  void PlayMusic(std::string_view name);
  float Dt() const { return time_.seconds; }
  int Draw(int lo, int hiInclusive) { return platform_.random.Range(lo, hiInclusive + 1); }
  bool LightPhase() const { return flashTimer < flashTimerMax * 0.5f; }
  Color ButtonFlash() const { return LightPhase() ? redDarkButton : redLight; }

  void WriteStepCaptions();
  void ClearTrail(int t);
  void LightRisenLamps(int t, int value);
  void RefreshTrail(int t);
  void WithdrawExchangeOffers();
  void DealExchanges();
  void CollectFeatureTrail();
  void CollectCashTrail();
  void CollectNudgeTrail();
  void CollectShockwave();
  void CollectVortane();
  void StartJackpot();

  void AwardNudges();
  void StartScreenChase();
  void JackpotAnimation();
  void StepSixteenEffects();
  void HidePassedExchangeButtons();
  void AdvanceFlashClock();
  void BigShotCounter();
  void SkillShot();
  void ShockwavePicker();
  void VortanePicker();
  void GambleStep();
  void OfferButtonsAndStepLamps();
  void ClearTrailsNotOnOffer();

  void Gamble(bool hi);
  // The trail an exchange button would move the offer from, or 0.
  int SwapSource(int number) const;
  void WinGamble();

  SharedState& shared_;
  ScreenLayout& layout_;
  Platform platform_;
  const FrameTime& time_;
  SoundEffectsHelper& sounds_;
  NumberWriter hiloWriter_{""};
};

}  // namespace ft

#include "board/trail_controller_fields.h"
