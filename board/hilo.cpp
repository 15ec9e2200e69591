// The hi-lo gamble: call hi or lo on the number shown, which spins for fifty
// frames; a right call moves the offered trail up a step, a wrong one loses
// the offer. A step changes the number through a fixed table instead.

#include "board/trail_controller.h"
#include "board/trail_prizes.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"
#include "shell/text_format.h"

namespace ft {

namespace {

bool OnOffer(GameState s) { return In(s, GameState::Trail1, GameState::Trail2, GameState::Trail3); }

}  // namespace

bool TrailControllerScript::GambleWouldAct() const { return OnOffer(shared_.gameState); }

void TrailControllerScript::Gamble(bool hi) {
  if (!GambleWouldAct()) return;
  gambleHi = hi;
  previousHiLoNumber = hiLoNumber;
  currentSpin = 0;
  shared_.gameState = GameState::HiLoSpinning;
}

bool TrailControllerScript::StepHiLoWouldAct() const {
  return shared_.steps >= 1 && OnOffer(shared_.gameState);
}

void TrailControllerScript::StepHiLo() {
  if (!StepHiLoWouldAct()) return;
  shared_.steps = SaturatingSub(shared_.steps, 1);
  hiLoNumber = HiLoNumberAfterStep(hiLoNumber);
  Sounds().StepSound();
}

void TrailControllerScript::SpinningHiLo() { hiLoNumber = Draw(kHiLoLeast, kHiLoMost); }

// A tie is never settled: the final number always differs from the one
// called on. A Lo call gives the same feedback as a Hi call: "LOSE" when it
// loses, and the nudge trail's best-win advice again when it wins there.
void TrailControllerScript::CheckHiLoWin() {
  bool won = gambleHi ? hiLoNumber > previousHiLoNumber : hiLoNumber < previousHiLoNumber;
  if (won) {
    WinGamble();
    return;
  }
  Sounds().LoseSound();
  reelController->SetMessage("LOSE");
  TrailToIdle();
}

void TrailControllerScript::WinGamble() {
  Sounds().YesSound();
  const int t = shared_.trailPosition;
  if (t < 1 || t > 3) return;
  shared_.Trail(t) = SaturatingAdd(shared_.Trail(t), 1);
  shared_.gameState = OfferState(t);
  if (t == 3) reelController->SetBestNudgeWinText();
}

// Runs every frame: the number label, then the spin while one is running.
void TrailControllerScript::GambleStep() {
  hiloWriter_.Write(hiloText->text, hiLoNumber);
  if (shared_.gameState != GameState::HiLoSpinning) return;
  if (currentSpin < spinLength) {
    hiLoNumber = Draw(kHiLoLeast, kHiLoMost);
    currentSpin += 1;
  }
  if (currentSpin == spinLength) {
    if (hiLoNumber == previousHiLoNumber) {
      hiLoNumber = Draw(kHiLoLeast, kHiLoMost);
    } else {
      CheckHiLoWin();
    }
  }
}

// While an offer is open: Hi, Lo, Collect (and Step while a step is in hand)
// flash, and the three step lamps show the steps in hand.
void TrailControllerScript::OfferButtonsAndStepLamps() {
  const Color c = ButtonFlash();
  hiButton->image.color = c;
  loButton->image.color = c;
  collectButton->image.color = c;
  if (shared_.steps >= 1) stepButton->image.color = c;
  const int s = shared_.steps;
  step1Text->color = s >= 1 ? greenLight : greenDark;
  step2Text->color = s >= 2 ? greenLight : greenDark;
  step3Text->color = s >= 3 ? greenLight : greenDark;
}

}  // namespace ft
