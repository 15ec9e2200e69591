// The reel controller's frame step: the main state machine.
//
// How the frame step works: there is no dispatcher. Every frame runs the same
// fixed list of tests against gameState, top to bottom, and each test acts
// only when the state matches at the moment it is reached. A branch may set a
// new state that a later test of the same frame then acts on ("GoToGameOver"
// at the top becomes "GameOver" and shows its first message further down; a
// bank count-up that ends goes idle and the idle lamps follow at once), so
// the order of the tests is part of the machine's behaviour and must not be
// rearranged. Tests marked "every frame" run in every state.

#include <algorithm>
#include <cstdint>

#include "reels/reel_controller.h"
#include "shell/game_controller.h"
#include "shell/screen_layout.h"
#include "shell/sound_effects_helper.h"

namespace ft {

void ReelControllerScript::OnScreenStart() {
  startButton = &layout_.StartButton;
  hold1Button = &layout_.Hold1Button;
  hold2Button = &layout_.Hold2Button;
  hold3Button = &layout_.Hold3Button;
  hold1ButtonText = &layout_.Hold1ButtonText;
  hold2ButtonText = &layout_.Hold2ButtonText;
  hold3ButtonText = &layout_.Hold3ButtonText;
  collectButton = &layout_.CollectButton;
  collectButtonText = &layout_.CollectButtonText;
  lcdText = &layout_.LCDText;
  hiButton = &layout_.HiButton;
  loButton = &layout_.LoButton;
  stepButton = &layout_.StepButton;
  rateMyAppCanvas = &layout_.RateMyAppCanvas;
  for (int n = 1; n <= 3; ++n) {
    std::array<Image, kStripLength>& images = layout_.ReelImages(n);
    std::array<Image*, kStripLength>& cached = Reel(n).images;
    for (int i = 0; i < kStripLength; ++i) cached[i] = &images[i];
  }
  for (int i = 0; i < 9; ++i) {
    reelHighlight[i] = &layout_.ReelHighlight[i];
    reelHighlight[i]->color = alphaFull;
  }
  shared_.highScore = platform_.store.GetInt(kHighScoreKey);
  shared_.totalJackpots = platform_.store.GetInt(kTotalJackpotsKey);
  storedJackpots = shared_.totalJackpots;
}

void ReelControllerScript::FrameStep() {
  using S = GameState;
  const GameState& state = shared_.gameState;

  // The reels spin in most frames of a game, and wait in idle in most of the
  // rest; of the first thirty tests only the three that run in every frame
  // serve "Spinning", "Idle" and "IdleHold" (none of the three changes the
  // state): such a frame runs just those, in their order, and goes on at
  // test 31.
  if (In(state, S::Spinning, S::Idle, S::IdleHold)) {
    ButtonLabels();       // 4, 5
    OfferMessageTimer();  // 7
    AdvanceFlashTimer();  // 27
  } else {
    FirstThirtyTests();
  }
  if (state == S::Spinning) SpinningStep();                                         // 31
  if (state == S::Stepper) StepperStep();                                           // 32
  if (state == S::SuperHold) SuperHoldStep();                                       // 33
  if (state == S::ReelSkill) ReelSkillStep();                                       // 34
  if (state == S::Nudging1) NudgingStep(1);                                         // 35
  if (state == S::Nudging2) NudgingStep(2);                                         // 36
  if (state == S::Nudging3) NudgingStep(3);                                         // 37
  if (In(state, S::Idle, S::IdleHold)) IdleLamps();                                 // 38
  if (In(state, S::IdleHold, S::SuperHold)) HoldLamps();                            // 39
  if (In(state, S::Nudges, S::HiddenCash, S::SkillShotChoose)) FlashHoldButtons();  // 40
  if (state == S::PickATrail) PickATrailLamps();                                    // 41
}

// Tests 1 to 30 of the frame step, for every state but "Spinning".
void ReelControllerScript::FirstThirtyTests() {
  using S = GameState;
  const GameState& state = shared_.gameState;

  if (state == S::GoToGameOver) EndTheGame();                       // 1
  if (state == S::SkillShotChoose) SetMessage("PICK A TRAIL");      // 2
  if (state == S::AddToBank) BankCountUp();                         // 3
  ButtonLabels();                                                   // 4, 5: every frame
  if (state == S::AddingToTrail) TrailCountUp();                    // 6
  OfferMessageTimer();                                              // 7: every frame
  if (state == S::GoToBonus) GoToBonusStep();                       // 8
  if (state == S::StartScreen) StartScreenMessages();               // 9
  if (state == S::GameOver) GameOverMessages();                     // 10
  if (In(state, S::Trail1, S::Trail2, S::Trail3)) OfferMessages();  // 11
  if (state == S::JackpotAnim) JackpotDisplay();                    // 12
  if (state == S::SpinAWinStart) SpinAWinStart();                   // 13
  if (state == S::SpinAWin) SpinAWin();                             // 14
  if (state == S::HiddenCash) HiddenCash();                         // 15
  if (state == S::PickAWinStart) PickAWinStart();                   // 16
  if (state == S::PickAWin) PickAWinSpin();                         // 17
  if (state == S::PickAWinChoose) {                                 // 18
    startButton->image.color = Flash();
    collectButton->image.color = Flash();
  }
  if (state == S::CashFlash) {  // 19
    cashFlash();
    FlashStartButton();
  }
  if (state == S::StoppaFruit) {  // 20
    StoppaFruit();
    FlashStartButton();
  }
  if (In(state, S::ReelSkill, S::SkillShot, S::WinSeriesRepeat, S::ShockwaveRepeat, S::VortaneRepeat,
         S::JackpotRepeat, S::StartScreen, S::GameOver)) {
    FlashStartButton();  // 21
  }
  if (In(state, S::StartScreen, S::GameOver)) collectButton->image.color = Flash();  // 22
  if (state == S::WinSeriesStart) WinSeriesStart();                                  // 23
  if (state == S::WinSeries) WinSeries();                                            // 24
  if (state == S::WinSeriesRepeat) Repeater();                                       // 25
  if (state == S::ShockwaveRepeat) Repeater();
  if (state == S::VortaneRepeat) Repeater();
  if (state == S::JackpotRepeat) Repeater();
  if (state == S::GoToBigShot) BigShotStartCounter();  // 26
  AdvanceFlashTimer();                                 // 27: every frame
  if (state == S::Bonus) BonusReelStep();              // 28
  if (state == S::BigShot) {                           // 29
    SetMessage("BIG SHOT");
    FlashStartButton();
  }
  if (In(state, S::Nudges, S::Nudging1, S::Nudging2, S::Nudging3)) {  // 30
    SetMessageWithNumber("NUDGES ", shared_.nudges);
  }
}

// The return to idle: holds released, then a hold offer 49 times in 99. The
// Stepper's remaining steps and the end of the game override the draw, which
// is made in every case.
void ReelControllerScript::GoToIdle() {
  StopMusic("FeatureMusic");
  for (int n = 1; n <= 3; ++n) {
    ReelFields r = Reel(n);
    r.holdButton->image.color = redDark;
    r.hold = false;
  }
  shared_.gameState = Draw(1, 99) >= 51 ? GameState::IdleHold : GameState::Idle;
  if (stepperSteps > 0) shared_.gameState = GameState::Stepper;
  if (shared_.plays <= 0) {
    shared_.gameState = GameState::GoToGameOver;
    gameOverTimer = 0;
  }
}

void ReelControllerScript::HideRateMyApp() { rateMyAppCanvas->visible = false; }

// The records are written only here, so a game stopped midway stores nothing.
// Each record changes in one step on the store, and the three together, so
// that the games of every copy of the game sharing the store add up.
void ReelControllerScript::EndTheGame() {
  IntStore& store = platform_.store;
  {
    StoreChanges together(store);
    if (shared_.bank > store.GetInt(kHighScoreKey)) {
      store.RaiseInt(kHighScoreKey, shared_.bank);
      shared_.highScore = shared_.bank;
    }
    shared_.totalJackpots = store.AddToInt(kTotalJackpotsKey, JackpotsNotStored());
    storedJackpots = shared_.totalJackpots;
    shared_.gamesPlayed = store.AddToInt(kGamesPlayedKey, 1);
  }
  if (shared_.gamesPlayed == 2) rateMyAppCanvas->visible = true;
  gameController->ShowAdvert();
  gameController->GAsendGameCompleteData();
  shared_.gameState = GameState::GameOver;
}

// The jackpots won since the store last counted them. Jackpots are only ever
// won, so a count that went down (set from outside) adds nothing.
int ReelControllerScript::JackpotsNotStored() const {
  const long long won = static_cast<long long>(shared_.totalJackpots) - storedJackpots;
  return static_cast<int>(std::clamp<long long>(won, 0, INT32_MAX));
}

// Three messages of three seconds each.
void ReelControllerScript::StartScreenMessages() {
  gameOverTimer += Dt();
  float t = gameOverTimer;
  if (t <= 3) SetMessageWithNumber("HIGH SCORE £", platform_.store.GetInt(kHighScoreKey));
  if (t > 3 && t <= 6) SetMessage("PRESS START TO BEGIN");
  if (t > 6) SetMessage("COLLECT FOR CREDITS");
  if (t > 9) gameOverTimer = 0;
}

// Four messages of three seconds each.
void ReelControllerScript::GameOverMessages() {
  gameOverTimer += Dt();
  float t = gameOverTimer;
  if (t <= 3) SetMessage("GAME OVER");
  if (t > 3 && t <= 6) SetMessageWithNumber("HIGH SCORE £", platform_.store.GetInt(kHighScoreKey));
  if (t > 6) SetMessage("PRESS START TO PLAY AGAIN");
  if (t > 9) SetMessage("COLLECT FOR CREDITS");
  if (t > 12) gameOverTimer = 0;
}

// The captions change a few times a game: they are written when the state
// asks for the other ones, or when someone else has written them since.
void ReelControllerScript::ButtonLabels() {
  static constexpr std::string_view kHold = "HOLD", kNudge = "NUDGE", kCancel = "CANCEL",
                                    kCollect = "COLLECT";
  const bool nudging =
      In(shared_.gameState, GameState::Nudges, GameState::Nudging1, GameState::Nudging2, GameState::Nudging3);
  const std::string_view* hold = nudging ? &kNudge : &kHold;
  const std::string_view* collect = shared_.gameState == GameState::IdleHold ? &kCancel : &kCollect;
  const CaptionMemo& m = captionMemo_;
  auto untouched = [&m](int i, const Label* label) {
    return label == m.labels[i] && label->text.writes() == m.writes[i];
  };
  if (hold == m.hold && collect == m.collect && untouched(0, hold1ButtonText) &&
      untouched(1, hold2ButtonText) && untouched(2, hold3ButtonText) && untouched(3, collectButtonText)) {
    return;
  }
  WriteCaptions(hold, collect);
}

void ReelControllerScript::WriteCaptions(const std::string_view* hold, const std::string_view* collect) {
  Label* const labels[4] = {hold1ButtonText, hold2ButtonText, hold3ButtonText, collectButtonText};
  CaptionMemo& m = captionMemo_;
  for (int i = 0; i < 4; ++i) {
    labels[i]->text = i < 3 ? *hold : *collect;
    m.labels[i] = labels[i];
    m.writes[i] = labels[i]->text.writes();
  }
  m.hold = hold;
  m.collect = collect;
}

// The offer messages move on every 10/3 seconds.
void ReelControllerScript::OfferMessageTimer() {
  lcdFlashTimer += 3 * Dt();
  if (lcdFlashTimer > 10) {
    lcdFlashTimer = 0;
    featureText = featureText >= 5 ? 1 : featureText + 1;
  }
}

// The offer cycle: gamble, take, best win (nudge trail only), step, exchange.
// A stage with nothing to say hands over to the next within the same frame.
void ReelControllerScript::OfferMessages() {
  GameState s = shared_.gameState;
  if (featureText == 1) {
    SetMessage("GAMBLE HI OR LO");
    trailController->MakeExchangeButtonsVisible();
  }
  if (featureText == 2) {
    SetMessage(s == GameState::Trail1   ? "TAKE FEATURE"
               : s == GameState::Trail2 ? "TAKE CASH"
                                        : "TAKE NUDGES");
  }
  if (featureText == 3) {
    if (s == GameState::Trail3) {
      BestWinMessage();
    } else {
      featureText = 4;
    }
  }
  if (featureText == 4) {
    if (shared_.steps >= 1) {
      SetMessage("STEP THE NUMBER");
    } else {
      featureText = 5;
    }
  }
  if (featureText == 5) {
    if (trailController->ExchangeOnOffer()) {
      SetMessage("EXCHANGE TRAIL");
      trailController->FlashExchangeButtons();
    } else {
      featureText = 1;
    }
  }
}

// The word changes place every quarter of a second.
void ReelControllerScript::JackpotDisplay() {
  bool firstLook = shared_.jackpotAnimTimer >= 0.25f;
  Color c = firstLook ? redDark : redLight;
  hold1Button->image.color = c;
  hold2Button->image.color = c;
  hold3Button->image.color = c;
  collectButton->image.color = c;
  startButton->image.color = c;
  SetMessage(firstLook ? "JACKPOT!" : "               JACKPOT!");
}

void ReelControllerScript::AdvanceFlashTimer() {
  flashTimer += 50 * Dt();
  if (flashTimer >= flashTimerMax) flashTimer = 0;
}

void ReelControllerScript::IdleLamps() {
  if (shared_.gameState == GameState::Idle) {
    collectButton->image.color = redDark;
    hold1Button->image.color = redDark;
    hold2Button->image.color = redDark;
    hold3Button->image.color = redDark;
  }
  hiButton->image.color = redDark;
  loButton->image.color = redDark;
  stepButton->image.color = redDark;
  FlashStartButton();
}

// Hold, Collect and Start flash together; a held reel's button stays lit.
void ReelControllerScript::HoldLamps() {
  Color c = Flash();
  collectButton->image.color = c;
  startButton->image.color = c;
  Button* const buttons[3] = {hold1Button, hold2Button, hold3Button};
  for (Button* b : buttons) b->image.color = c;
  const bool held[3] = {hold1, hold2, hold3};
  const bool superHeld[3] = {superHoldHold1, superHoldHold2, superHoldHold3};
  for (int i = 0; i < 3; ++i) {
    if (held[i] || (shared_.gameState == GameState::SuperHold && superHeld[i]))
      buttons[i]->image.color = redLight;
  }
}

void ReelControllerScript::FlashHoldButtons() {
  Color c = Flash();
  hold1Button->image.color = c;
  hold2Button->image.color = c;
  hold3Button->image.color = c;
}

// Only the hold buttons of trails that can be picked light up.
void ReelControllerScript::PickATrailLamps() {
  bool light = flashTimer >= flashTimerMax * 0.5f;
  for (int n = 1; n <= 3; ++n) {
    Reel(n).holdButton->image.color = light && shared_.Trail(n) >= 6 ? redLight : redDark;
  }
}

}  // namespace ft
