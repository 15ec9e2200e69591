// Shockwave and Vortane: the two pickers played on the cash trail's steps.
// A new result is drawn twice a second; the twelfth draw collects by itself.
// Step 15, the £100 step, is never drawn.

#include "board/trail_controller.h"
#include "shell/saturating.h"
#include "shell/sound_effects_helper.h"

namespace ft {

int TrailControllerScript::TakePickerDraw() {
  featurePickerAmount = SaturatingSub(featurePickerAmount, 1);
  return featurePickerAmount;
}

// Shockwave shows one step. Its self-collect pays the step still on show,
// the previous draw, because the new draw is placed only after it.
void TrailControllerScript::ShockwavePicker() {
  shockwaveTimer += 2 * Dt();
  shockwaveStartTimer += 1;
  if (shockwaveTimer > 1) {
    shockwaveTimer = 0;
    shockwaveAmount = Draw(6, 14);
    Sounds().PickSound();
    featurePickerAmount = SaturatingSub(featurePickerAmount, 1);
    if (featurePickerAmount < 1) CollectTrail();
  }
  shared_.trail2 = shockwaveAmount;
}

// Vortane lights three different steps at once and pays the sum of their cash.
void TrailControllerScript::VortanePicker() {
  vortaneTimer += 2 * Dt();
  if (vortaneTimer > 1) {
    Sounds().PickSound();
    vortaneTimer = 0;
    vortaneAmount1 = Draw(6, 14);
    do {
      vortaneAmount2 = Draw(6, 14);
    } while (vortaneAmount2 == vortaneAmount1);
    do {
      vortaneAmount3 = Draw(6, 14);
    } while (vortaneAmount3 == vortaneAmount1 || vortaneAmount3 == vortaneAmount2);
    featurePickerAmount = SaturatingSub(featurePickerAmount, 1);
    if (featurePickerAmount < 1) CollectTrail();
  }
  for (int v = 6; v <= 15; ++v) {
    const bool onShow = v == vortaneAmount1 || v == vortaneAmount2 || v == vortaneAmount3;
    LampColor(2, v) = onShow ? redLight : redDark;
    for (Image* lamp : symbolLamps[v - 6]) lamp->color = onShow ? alphaNone : alphaHalf;
  }
}

}  // namespace ft
