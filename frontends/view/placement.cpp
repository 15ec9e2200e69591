/*
 * Picks the upright or side-by-side design from a screen's shape, scales it to fit, and judges
 * from that scale whether a phone should be turned.
 */
#include "frontends/view/placement.h"

#include <algorithm>

#include "frontends/view/lettering.h"
#include "frontends/view/touch_targets.h"

namespace ft::view {

Design DesignFor(float width, float height) {
  // Written as a negation so that NaN, like zero or a negative size, gets the default upright
  // design.
  if (!(width > 0 && height > 0)) return {};
  if (width > height) {
    // 1600 by 900 gives 2160 * 900 / 1600 = 1215 units of height.
    return {kLandscapeWidth,
            std::clamp(kLandscapeWidth * height / width, kLandscapeLeastHeight, kLandscapeMostHeight), true};
  }
  return {kDesignWidth, std::max(kDesignHeight, kDesignWidth * height / width), false};
}

Design DesignOfHeight(float height) {
  if (height < kDesignHeight) return {kLandscapeWidth, std::max(kLandscapeLeastHeight, height), true};
  return {kDesignWidth, height, false};
}

float UnitsPerDesignUnit(float width, float height) {
  const Design d = DesignFor(width, height);
  return std::min(width / d.width, height / d.height);
}

bool AsksToTurnUpright(float width, float height, Device device) {
  if (device != Device::Phone || !DesignFor(width, height).landscape) return false;
  const float css = UnitsPerDesignUnit(width, height);
  return kLeastTextSize * css < kLeastPhoneTextPx || kLeastTouchTarget * css < kLeastTouchCss;
}

}  // namespace ft::view
