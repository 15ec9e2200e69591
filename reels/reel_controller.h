#pragma once
// ReelControllerScript: the reels, the bank and trail count-ups, holds and
// nudges, the bonus reel and the reel features, and the main state machine.
// One class spread over several files by concern: reels/ holds the spin, the
// wins, the nudges, the frame step and the best-win advice; reelfeatures/ the
// bonus reel, its outcomes, the cash features, Win Series and the repeats,
// Super Hold and Reel Skill.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/controls.h"
#include "platform/platform.h"
#include "reels/strips.h"
#include "shell/controller_links.h"
#include "shell/shared_state.h"

namespace ft {

class ScreenLayout;
class SoundEffectsHelper;
class GameControllerScript;

class ReelControllerScript final : public ReelLink {
 public:
  ReelControllerScript(SharedState& shared, ScreenLayout& layout, Platform platform, const FrameTime& time,
                       SoundEffectsHelper& sounds);

  void Connect(TrailLink& trail, GameControllerScript& game) {
    trailController = &trail;
    gameController = &game;
  }

  void OnScreenStart();
  void FrameStep();
  void GoToIdle();

  // Whether a press of each operation would change the game now. Each
  // operation tests its own guard first, and the view asks the same guard
  // whether to show the control that presses it as live, so the two cannot
  // drift apart.
  bool SpinReelsWouldAct() const;
  bool NudgeReelWouldAct(int n) const;
  bool CancelHoldWouldAct() const;
  bool BonusStopWouldAct() const;
  bool BigShotStopWouldAct() const;
  bool PickAWinChoiceWouldAct() const;  // TakePickAWin and PickAWinSpinAgain
  bool CashFlashStopWouldAct() const;
  bool StoppaFruitStopWouldAct() const;

  // Spin and stop.
  void SpinReels();
  void MoveReel1() { MoveReel(1); }
  void MoveReel2() { MoveReel(2); }
  void MoveReel3() { MoveReel(3); }
  void MoveReel1Up() { MoveReelUp(1); }
  void MoveReel2Up() { MoveReelUp(2); }
  void MoveReel3Up() { MoveReelUp(3); }

  // Wins and count-ups.
  void CheckWin();
  void CheckTrails();

  // Holds and nudges.
  void NudgeReel1() { NudgeReel(1); }
  void NudgeReel2() { NudgeReel(2); }
  void NudgeReel3() { NudgeReel(3); }
  void CancelHold();

  // Best-win advice.
  void CheckBestWin();
  void SetBestNudgeWinText();

  // Bonus reel and outcomes.
  void CheckForBonus();
  void CheckIfTrailActive();
  void CheckBonus() {}  // bound to nothing that matters: it has no effect
  void BonusStop();
  void NumbersInView();
  void BigShotStop();

  // Cash features.
  void SpinAWinStart();
  void SpinAWin();
  void HiddenCash();
  void PickAWinStart();
  void PickAWinSpin();
  void TakePickAWin();
  void PickAWinSpinAgain();
  void cashFlash();
  void CashFlashStop();
  void StoppaFruit();
  void StoppaFruitStop();

  // Win Series and repeats.
  void WinSeriesStart();
  void WinSeries();
  void Repeater();

  // The rate prompt.
  void HideRateMyApp();

  // What the board asks of the reels (ReelLink).
  void SetBankToCountUp(int pounds) { addToBank = pounds; }
  void AddBankToCountUp(int pounds);
  void SetMessage(std::string_view text);
  void ReleaseHolds() { hold1 = hold2 = hold3 = false; }
  void RestartGameOverTimer() { gameOverTimer = 0; }

  // Lists every field under the name the machine gives it, for the scripted
  // runner and for tests.
  template <typename V>
  void VisitFields(V& v);

  // --- Fields -------------------------------------------------------------

  TrailLink* trailController = nullptr;
  GameControllerScript* gameController = nullptr;

  // Cached controls, fetched at start-up.
  Button* startButton = nullptr;
  Button* hold1Button = nullptr;
  Button* hold2Button = nullptr;
  Button* hold3Button = nullptr;
  Label* hold1ButtonText = nullptr;
  Label* hold2ButtonText = nullptr;
  Label* hold3ButtonText = nullptr;
  Button* collectButton = nullptr;
  Label* collectButtonText = nullptr;
  Button* hiButton = nullptr;
  Button* loButton = nullptr;
  Button* stepButton = nullptr;
  Label* lcdText = nullptr;
  Panel* rateMyAppCanvas = nullptr;
  std::array<Image*, 9> reelHighlight{};
  std::array<Image*, kStripLength> reel1{}, reel2{}, reel3{};

  // Reel positions and motion.
  float reel1Position = 1, reel2Position = 1, reel3Position = 1;
  int tempReel1Pos = 0, tempReel2Pos = 0, tempReel3Pos = 0;
  Vec2 belowReel{0, kBelowReelLine};
  Vec2 aboveReel{0, kAboveReelLine};
  int spinSpeed = kSpinSpeed;
  float spinLength1 = 100, spinLength2 = 140, spinLength3 = kLongestRunSteps;
  float currentSpin1 = 0, currentSpin2 = 0, currentSpin3 = 0;
  int reel1End = 0, reel2End = 0, reel3End = 0;
  bool hold1 = false, hold2 = false, hold3 = false;
  bool checkedForBonus = false;
  float nudgeLength = kNudgeSteps;

  // Count-ups.
  int addToTrail1 = 0, addToTrail2 = 0, addToTrail3 = 0;
  float addingToTrailTimer = 0;
  int addToBank = 0;
  float addToBankTimer = 0;
  float addtoBankStartTimer = 0;

  // Frame step clocks and messages.
  float flashTimer = 0;
  float flashTimerMax = 1;
  float lcdFlashTimer = 0;
  int featureText = 1;
  float gameOverTimer = 0;
  float bonusStartTimer = 0;
  // The totalJackpots the store already counts: the game over adds the rest.
  int storedJackpots = 0;
  int JackpotsNotStored() const;

  // Colours.
  Color redDark{0.8f, 0, 0, 1};
  Color redLight{1, 0, 0, 1};
  Color alphaHalf{1, 1, 0, 0.5f};
  Color alphaFull{1, 1, 1, 0};

  // Best-win analysis.
  int bestAutoNudge = 0;
  int nudgesTotalToTarget = 0;
  int nudgesToWin_1 = 0, nudgesToWin_2 = 0, nudgesToWin_3 = 0;
  int nudgesToWin_1_2 = 0, nudgesToWin_1_3 = 0, nudgesToWin_1_4 = 0;
  int nudgesToWin_2_2 = 0, nudgesToWin_2_3 = 0, nudgesToWin_2_4 = 0;
  int nudgesToWin_3_2 = 0, nudgesToWin_3_3 = 0, nudgesToWin_3_4 = 0;

  // Bonus reel.
  bool bonus1 = false, bonus2 = false, bonus3 = false;
  std::array<std::string_view, 7> bonusArray{"BOOST",    "SUPER BOOST", "NUMBERS IN VIEW", "DOUBLE TRAIL",
                                             "BIG SHOT", "RESPIN",      "STEPPER"};
  int bonusType = 0;
  // The Stepper's steps, drawn from 3 to this when the bonus reel gives it.
  static constexpr int kMostStepperSteps = 5;
  int stepperSteps = 0;

  // Bonus outcomes.
  int reel1NIV = 0, reel2NIV = 0, reel3NIV = 0;
  int reel1NIVAbove = 0, reel2NIVAbove = 0, reel3NIVAbove = 0;
  int reel1NIVBelow = 0, reel2NIVBelow = 0, reel3NIVBelow = 0;
  int bigShotStartTimer = 0;
  float stepperTimer = 0;
  bool stepperRun = false;

  // Cash features.
  int spinAWinAmount = 0, spinAWinReelPos = 0;
  int pickAWinAmount = 0, pickAWinReelPos = 0;
  int cashFlash1 = 1, cashFlash2 = 2, cashFlash3 = 3;
  float cashFlashTimer = 0;
  int reelHighlightValue = 0;
  float reelHighlightTimer = 0;
  std::array<int, 9> stoppaPos{};  // stoppaPos0 .. stoppaPos8
  int stoppaFruitCheck = 0;
  int stoppaFruitCashWin = 0;

  // Win Series and repeats.
  int winSeriesAmount = 0;
  int winSeriesReel1Pos = 0, winSeriesReel2Pos = 0, winSeriesReel3Pos = 0;
  float repeatTimer = 0;
  bool repeatYes = true;

  // Super Hold and Reel Skill.
  int superHoldPos1 = 1, superHoldPos2 = 1, superHoldPos3 = 1;
  bool superHoldNugeDown1 = true, superHoldNugeDown2 = true, superHoldNugeDown3 = true;
  bool superHoldHold1 = false, superHoldHold2 = false, superHoldHold3 = false;
  float superHoldTimer = 0;
  float reelSkillTimer = 0;

 private:
  // The fields of one reel, so that the per-reel families are written once.
  struct ReelFields {
    int n;
    float& position;
    float& spinLength;
    float& currentSpin;
    int& end;
    bool& hold;
    int& tempPos;
    int& addToTrail;
    bool& bonus;
    int& superHoldPos;
    bool& superHoldNugeDown;
    bool& superHoldHold;
    Button*& holdButton;
    Label*& holdButtonText;
    std::array<Image*, kStripLength>& images;
  };
  ReelFields Reel(int n);
  // The four fields a reel's run reads in every spinning frame.
  struct ReelMotion {
    float& currentSpin;
    float& spinLength;
    int& end;
    bool& hold;
  };
  ReelMotion Motion(int n);
  void FirstThirtyTests();
  SoundEffectsHelper& Sounds() { return sounds_; }
  void PlayMusic(std::string_view name);
  void StopMusic(std::string_view name);
  float Dt() const { return time_.seconds; }
  int Draw(int lo, int hiInclusive) { return platform_.random.Range(lo, hiInclusive + 1); }
  void SetMessageWithNumber(std::string_view prefix, int value);
  Color Flash() const { return flashTimer < flashTimerMax * 0.5f ? redDark : redLight; }
  void FlashStartButton();

  void MoveReel(int n);
  void MoveReelUp(int n);
  static void AdvancePosition(float& position, int positions);
  float& ReelPosition(int n);
  int StepImages(int n, bool down);
  // What ButtonLabels last wrote into the four captions, and their write
  // counts just after.
  struct CaptionMemo {
    const std::string_view* hold = nullptr;
    const std::string_view* collect = nullptr;
    const Label* labels[4] = {};
    std::uint64_t writes[4] = {};
  };
  CaptionMemo captionMemo_;
  void MoveReelForwardOnePosition(int n);
  void MoveReelBackOnePosition(int n);

  // Frame step branches.
  void EndTheGame();
  void StartScreenMessages();
  void GameOverMessages();
  void BankCountUp();
  void TrailCountUp();
  void OfferMessageTimer();
  void OfferMessages();
  void BestWinMessage();
  void JackpotDisplay();
  void GoToBonusStep();
  void BonusReelStep();
  void BigShotStartCounter();
  void AdvanceFlashTimer();
  void SpinningStep();
  void RunReelOneStep(int n);
  void RunReelOneStep(int n, const ReelMotion& r);
  // (Reel N fixed at compile time: the spinning step runs it for each reel in most frames of a game.)
  template <int N>
  bool SpinReelOneStep();
  void NudgingStep(int n);
  void StepperStep();
  void SuperHoldStep();
  void SuperHoldPass(bool forward);
  void ReelSkillStep();
  void IdleLamps();
  void HoldLamps();
  void FlashHoldButtons();
  void PickATrailLamps();
  void ButtonLabels();
  // Writes the captions ButtonLabels chose (seldom: when they change or someone wrote over them).
  [[gnu::noinline]] void WriteCaptions(const std::string_view* hold, const std::string_view* collect);

  // Holds, nudges and trail picks.
  void NudgeReel(int n);
  void EmptyOtherTrails(int n);
  void PutTrailOnOffer(int n);
  void OfferTrail(int n);

  // Shared steps of the features.
  bool GuidedSpin(int target1, int target2, int target3);
  void StartGuidedSpin();
  void FinishSuperHold();
  void FinishReelSkill();
  void AnswerRepeat();
  void StartNewGame();
  void StartSpin();

  SharedState& shared_;
  ScreenLayout& layout_;
  Platform platform_;
  const FrameTime& time_;
  SoundEffectsHelper& sounds_;
};

}  // namespace ft

#include "reels/reel_controller_fields.h"
