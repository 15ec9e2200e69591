/*
 * Gives outside code one pass over the reel controller's state, pairing each listed member with a
 * fixed string name. The walk hands over the members themselves, not copies, so a visitor that
 * takes references can change the game in place, and no value is checked on the way. The class
 * header includes this one after its closing brace, because the template body needs the complete
 * class. The last entries live in the shared state.
 */
#pragma once
// The reel controller's fields by name. A visitor is called as v(name, field)
// for scalars, colours and controls, and as v(name, array) for arrays, which
// it names element by element (name[i]).

namespace ft {

template <typename V>
void ReelControllerScript::VisitFields(V& v) {
  // The pointer member itself is passed; it is null from construction until the controls are
  // fetched, so a visitor must test it before following it.
  v("startButton", startButton);
  v("hold1Button", hold1Button);
  v("hold2Button", hold2Button);
  v("hold3Button", hold3Button);
  v("hold1ButtonText", hold1ButtonText);
  v("hold2ButtonText", hold2ButtonText);
  v("hold3ButtonText", hold3ButtonText);
  v("collectButton", collectButton);
  v("collectButtonText", collectButtonText);
  v("hiButton", hiButton);
  v("loButton", loButton);
  v("stepButton", stepButton);
  v("lcdText", lcdText);
  v("rateMyAppCanvas", rateMyAppCanvas);
  v("reelHighlight", reelHighlight);
  v("reel1", reel1);
  v("reel2", reel2);
  v("reel3", reel3);

  // A counter is separate from the images: writing it changes which symbols CheckWin judges but
  // moves no picture. Values off the strip wrap when read, so 27 reads as 1 and 0 as 26.
  v("reel1Position", reel1Position);
  v("reel2Position", reel2Position);
  v("reel3Position", reel3Position);
  v("tempReel1Pos", tempReel1Pos);
  v("tempReel2Pos", tempReel2Pos);
  v("tempReel3Pos", tempReel3Pos);
  v("belowReel.y", belowReel.y);
  v("aboveReel.y", aboveReel.y);
  v("spinSpeed", spinSpeed);
  // StartSpin draws even lengths (80 to 98 for reel 1), since two steps make one symbol. A reel
  // counts as stopped only when currentSpin equals its length exactly, so a written pair must be
  // reachable in steps of 1.
  v("spinLength1", spinLength1);
  v("spinLength2", spinLength2);
  v("spinLength3", spinLength3);
  v("currentSpin1", currentSpin1);
  v("currentSpin2", currentSpin2);
  v("currentSpin3", currentSpin3);
  v("reel1End", reel1End);
  v("reel2End", reel2End);
  v("reel3End", reel3End);
  v("hold1", hold1);
  v("hold2", hold2);
  v("hold3", hold3);
  // Cleared by StartSpin and set after the first trail count-up, so later count-ups in the same
  // play skip the bonus check.
  v("checkedForBonus", checkedForBonus);
  v("nudgeLength", nudgeLength);

  v("addToTrail1", addToTrail1);
  v("addToTrail2", addToTrail2);
  v("addToTrail3", addToTrail3);
  v("addingToTrailTimer", addingToTrailTimer);
  // The count-up ends when a subtraction lands on exactly 0: 3 pounds take three ticks after the
  // two-second pause.
  v("addToBank", addToBank);
  v("addToBankTimer", addToBankTimer);
  v("addtoBankStartTimer", addtoBankStartTimer);

  v("flashTimer", flashTimer);
  v("flashTimerMax", flashTimerMax);
  v("lcdFlashTimer", lcdFlashTimer);
  v("featureText", featureText);
  v("gameOverTimer", gameOverTimer);
  v("bonusStartTimer", bonusStartTimer);

  v("redDark", redDark);
  v("redLight", redLight);
  v("alphaHalf", alphaHalf);
  // Its alpha is 0, so this colour makes the highlights transparent during a spin.
  v("alphaFull", alphaFull);

  v("bestAutoNudge", bestAutoNudge);
  v("nudgesTotalToTarget", nudgesTotalToTarget);
  v("nudgesToWin_1", nudgesToWin_1);
  v("nudgesToWin_2", nudgesToWin_2);
  v("nudgesToWin_3", nudgesToWin_3);
  v("nudgesToWin_1_2", nudgesToWin_1_2);
  v("nudgesToWin_1_3", nudgesToWin_1_3);
  v("nudgesToWin_1_4", nudgesToWin_1_4);
  v("nudgesToWin_2_2", nudgesToWin_2_2);
  v("nudgesToWin_2_3", nudgesToWin_2_3);
  v("nudgesToWin_2_4", nudgesToWin_2_4);
  v("nudgesToWin_3_2", nudgesToWin_3_2);
  v("nudgesToWin_3_3", nudgesToWin_3_3);
  v("nudgesToWin_3_4", nudgesToWin_3_4);

  v("bonus1", bonus1);
  v("bonus2", bonus2);
  v("bonus3", bonus3);
  // The elements are string views, so text written here must outlive its use.
  v("bonusArray", bonusArray);
  v("bonusType", bonusType);
  v("stepperSteps", stepperSteps);

  v("reel1NIV", reel1NIV);
  v("reel2NIV", reel2NIV);
  v("reel3NIV", reel3NIV);
  v("reel1NIVAbove", reel1NIVAbove);
  v("reel2NIVAbove", reel2NIVAbove);
  v("reel3NIVAbove", reel3NIVAbove);
  v("reel1NIVBelow", reel1NIVBelow);
  v("reel2NIVBelow", reel2NIVBelow);
  v("reel3NIVBelow", reel3NIVBelow);
  v("bigShotStartTimer", bigShotStartTimer);
  v("stepperTimer", stepperTimer);
  v("stepperRun", stepperRun);

  v("spinAWinAmount", spinAWinAmount);
  v("spinAWinReelPos", spinAWinReelPos);
  v("pickAWinAmount", pickAWinAmount);
  v("pickAWinReelPos", pickAWinReelPos);
  v("cashFlash1", cashFlash1);
  v("cashFlash2", cashFlash2);
  v("cashFlash3", cashFlash3);
  v("cashFlashTimer", cashFlashTimer);
  v("reelHighlightValue", reelHighlightValue);
  v("reelHighlightTimer", reelHighlightTimer);
  // Listed singly to keep names without brackets; passing the array would give stoppaPos[0].
  v("stoppaPos0", stoppaPos[0]);
  v("stoppaPos1", stoppaPos[1]);
  v("stoppaPos2", stoppaPos[2]);
  v("stoppaPos3", stoppaPos[3]);
  v("stoppaPos4", stoppaPos[4]);
  v("stoppaPos5", stoppaPos[5]);
  v("stoppaPos6", stoppaPos[6]);
  v("stoppaPos7", stoppaPos[7]);
  v("stoppaPos8", stoppaPos[8]);
  v("stoppaFruitCheck", stoppaFruitCheck);
  v("stoppaFruitCashWin", stoppaFruitCashWin);

  v("winSeriesAmount", winSeriesAmount);
  v("winSeriesReel1Pos", winSeriesReel1Pos);
  v("winSeriesReel2Pos", winSeriesReel2Pos);
  v("winSeriesReel3Pos", winSeriesReel3Pos);
  v("repeatTimer", repeatTimer);
  v("repeatYes", repeatYes);

  // These start at 1 and the NugeDown flags at true, so zeroing every field does not restore a
  // newly built controller.
  v("superHoldPos1", superHoldPos1);
  v("superHoldPos2", superHoldPos2);
  v("superHoldPos3", superHoldPos3);
  v("superHoldNugeDown1", superHoldNugeDown1);
  v("superHoldNugeDown2", superHoldNugeDown2);
  v("superHoldNugeDown3", superHoldNugeDown3);
  v("superHoldHold1", superHoldHold1);
  v("superHoldHold2", superHoldHold2);
  v("superHoldHold3", superHoldHold3);
  v("superHoldTimer", superHoldTimer);
  v("reelSkillTimer", reelSkillTimer);
  // The jackpots the store last counted, so that a game's end adds its own.
  v("storedJackpots", storedJackpots);

  // Class-wide values of the reel controller.
  v("bonusReel", shared_.bonusReel);
  // Writes here reach everything that uses the same SharedState.
  v("pickAWinSpins", shared_.pickAWinSpins);
  v("hiddenCash1", shared_.hiddenCash1);
  v("hiddenCash2", shared_.hiddenCash2);
  v("hiddenCash3", shared_.hiddenCash3);
  v("reelSkillStarted", shared_.reelSkillStarted);
}

}  // namespace ft
