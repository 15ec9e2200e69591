#pragma once
// The board's fields by name (see the reel controller's list for the visitor).

#include <algorithm>
#include <cctype>
#include <charconv>

#include "shell/screen_layout.h"

namespace ft {

// Whether a visitor of the fields wants the controls too: one that declares
// kTakesControls false does not.
template <typename V>
constexpr bool TakesControls() {
  if constexpr (requires { V::kTakesControls; }) {
    return V::kTakesControls;
  } else {
    return true;
  }
}

template <typename V>
void TrailControllerScript::VisitFields(V& v) {
  v("featurePickerAmount", featurePickerAmount);
  v("hiLoNumber", hiLoNumber);
  v("previousHiLoNumber", previousHiLoNumber);
  v("gambleHi", gambleHi);
  v("spinLength", spinLength);
  v("currentSpin", currentSpin);
  v("flashTimer", flashTimer);
  v("flashTimerMax", flashTimerMax);
  v("exchange1", exchange1);
  v("exchange2", exchange2);
  v("canExchange1", canExchange1);
  v("canExchange2", canExchange2);
  v("numberOfExchanges", numberOfExchanges);
  v("hiButton", hiButton);
  v("loButton", loButton);
  v("hiloText", hiloText);
  v("stepButton", stepButton);
  v("step1Text", step1Text);
  v("step2Text", step2Text);
  v("step3Text", step3Text);
  v("vortaneText", vortaneText);
  v("collectButton", collectButton);
  // The step lamps and labels and the symbol lamps are controls, named by a
  // format each: a visitor that takes no controls (a saved game's, a
  // record's checkpoint) is spared the names.
  if constexpr (TakesControls<V>()) VisitControlFields(v);
  v("redDark", redDark);
  v("redDarkButton", redDarkButton);
  v("redLight", redLight);
  v("blueDark", blueDark);
  v("blueLight", blueLight);
  v("greenDark", greenDark);
  v("greenLight", greenLight);
  v("alphaHalf", alphaHalf);
  v("alphaNone", alphaNone);
  v("bigShotCountingUp", bigShotCountingUp);
  v("bigShotCounter", bigShotCounter);
  v("bigShotTimer", bigShotTimer);
  v("skillShotTimer", skillShotTimer);
  v("skillShotCountingUp1", skillShotCountingUp1);
  v("skillShotCountingUp2", skillShotCountingUp2);
  v("skillShotCountingUp3", skillShotCountingUp3);
  v("shockwaveTimer", shockwaveTimer);
  v("shockwaveStartTimer", shockwaveStartTimer);
  v("shockwaveAmount", shockwaveAmount);
  v("vortaneTimer", vortaneTimer);
  v("vortaneAmount1", vortaneAmount1);
  v("vortaneAmount2", vortaneAmount2);
  v("vortaneAmount3", vortaneAmount3);
  v("gameOverTimer", gameOverTimer);
  v("canExchange", canExchange);
}

template <typename V>
void TrailControllerScript::VisitControlFields(V& v) {
  // The names are written by hand: the browser's build carries no printf.
  char name[16] = "trailT_";
  for (int t = 1; t <= 3; ++t) {
    name[5] = static_cast<char>('0' + t);
    for (int k = 1; k <= 16; ++k) {
      *std::to_chars(name + 7, name + sizeof name - 1, k).ptr = '\0';
      if (k <= 5) {
        v(std::string_view(name), trailStepImages[t - 1][k - 1]);
      } else {
        v(std::string_view(name), trailStepLabels[t - 1][k - 6]);
      }
    }
  }
  // cherry1 .. diamond3: the symbols' own names, in lower case.
  for (int g = 0; g < 10; ++g) {
    const std::string_view symbol = SymbolName(g + 1);
    for (int i = 0; i < 3; ++i) {
      const std::size_t n = std::min(symbol.size(), sizeof name - 2);
      for (std::size_t c = 0; c < n; ++c)
        name[c] = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[c])));
      name[n] = static_cast<char>('1' + i);
      name[n + 1] = '\0';
      v(std::string_view(name), symbolLamps[g][i]);
    }
  }
}

}  // namespace ft
