// The board's start-up and its plumbing: trails by number, their colours,
// the lamps of each step.

#include "board/trail_controller.h"
#include "board/trail_prizes.h"
#include "shell/screen_layout.h"
#include "shell/sound_effects_helper.h"

namespace ft {

// Ties the board's controller to the screen layout. Construction writes the step captions straight
// through the layout, while OnScreenStart fills the pointers to lamps, buttons and texts that the
// frame step and the collect and exchange code dereference, so it has to run before them.
TrailControllerScript::TrailControllerScript(SharedState& shared, ScreenLayout& layout, Platform platform,
                                             const FrameTime& time, SoundEffectsHelper& sounds)
    : shared_(shared), layout_(layout), platform_(platform), time_(time), sounds_(sounds) {
  WriteStepCaptions();
}

// The step labels say what each step awards: the features of trail 1, the
// cash of trail 2 with its jackpot steps, the nudges of trail 3 with its
// jackpot at the top.
void TrailControllerScript::WriteStepCaptions() {
  for (int k = kFirstOfferStep; k <= kTopStep; ++k) {
    // FeatureOfStep can return null, which CollectFeatureTrail tests for but this line does not,
    // so each step in the loop's range must have a feature.
    layout_.TrailStepLabel(1, k).text = FeatureOfStep(k)->name;
    layout_.TrailStepLabel(2, k).text = k < kCashJackpotStep
                                            ? MessageBuilder().Add("£").Add(CashOfStep(k)).view()
                                            : std::string_view("JACKPOT");
    layout_.TrailStepLabel(3, k).text = k < kTopStep
                                            ? MessageBuilder().Add(NudgesOfStep(k)).Add(" NUDGES").view()
                                            : std::string_view("JACKPOT");
  }
}

void TrailControllerScript::OnScreenStart() {
  hiloText = &layout_.HiLoText;
  hiButton = &layout_.HiButton;
  loButton = &layout_.LoButton;
  stepButton = &layout_.StepButton;
  step1Text = &layout_.Step1Text;
  step2Text = &layout_.Step2Text;
  step3Text = &layout_.Step3Text;
  collectButton = &layout_.BoardCollectButton;
  vortaneText = &layout_.VortaneText;
  for (int t = 1; t <= 3; ++t) {
    for (int k = 1; k <= 5; ++k) trailStepImages[t - 1][k - 1] = &layout_.TrailStepImage(t, k);
    // Labels start at step 6, so step 6 is stored at index 0 and step 16 at index 10.
    for (int k = 6; k <= 16; ++k) trailStepLabels[t - 1][k - 6] = &layout_.TrailStepLabel(t, k);
  }
  for (int g = 0; g < 10; ++g) {
    for (int i = 0; i < 3; ++i) {
      symbolLamps[g][i] = &layout_.SymbolLamps[g][i];
      symbolLamps[g][i]->color = alphaHalf;
    }
  }
  for (int i = 0; i < 10; ++i) {
    exchange1[i] = &layout_.Exchange1[i];
    exchange2[i] = &layout_.Exchange2[i];
    // SwapSource tests these flags and not the buttons' visibility, so hiding a button alone would
    // not stop it from being used.
    canExchange1[i] = false;
    canExchange2[i] = false;
  }
  for (int i = 0; i < 10; ++i) {
    exchange1[i]->image.visible = false;
    exchange2[i]->image.visible = false;
  }
}

Color& TrailControllerScript::LampColor(int t, int k) {
  // Returns a reference so that callers such as FlashFeature can assign the colour. Nothing checks
  // the range: t must be 1 to 3 and k 1 to 16.
  return k <= 5 ? trailStepImages[t - 1][k - 1]->color : trailStepLabels[t - 1][k - 6]->color;
}

// Without the ft:: qualifier the name would find this member, which takes one argument, and the
// call would not compile.
void TrailControllerScript::StopMusic(std::string_view name) { ft::StopMusic(platform_.audio, name); }

void TrailControllerScript::PlayMusic(std::string_view name) { ft::PlayMusic(platform_.audio, name); }

}  // namespace ft
