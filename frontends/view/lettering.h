#pragma once
// The machine's lettering: DejaVu Sans Bold in a black outline, the letters'
// widths, the least size any text is shown at, and the inks that read on a
// lamp's or button's face.

#include <string_view>

#include "frontends/view/draw_list.h"
#include "platform/controls.h"

namespace ft::view {

// The least letter size, in design units: 11 CSS pixels on a phone 390 CSS
// pixels wide, where the 1080 design units fill the width.
inline constexpr float kLeastPhoneTextPx = 11;
inline constexpr float kLeastTextSize = 31;
static_assert(kLeastTextSize * kPhoneCssWidth / kDesignWidth >= kLeastPhoneTextPx);

// The width of the text at a letter size, outline included, as DejaVu Sans
// Bold sets it (a character it lacks counts as a wide one).
float TextWidth(std::string_view utf8, float size);

// The letter size for a text in a place: `preferred`, made smaller to fit
// the width (less a margin) but never below the least size.
float FittedSize(std::string_view utf8, float width, float preferred);

// WCAG relative luminance and contrast of two colours (alpha ignored).
float Luminance(const Color& c);
float Contrast(const Color& a, const Color& b);

// White or black, whichever reads better on the face; on an unlit lamp or
// button a grey that still reads but does not outshine the lit ones.
Color InkOn(const Color& face, bool unlit = false);

}  // namespace ft::view
