/*
 * Times each showing of the advert to decide when it may close.
 */
#include "frontends/view/house_advert.h"

namespace ft::view {

void HouseAdvert::ShowDefault() {
  if (!artLoaded_) return;
  showing_ = true;
  shownFor_ = 0;
  ++timesShown_;
}

void HouseAdvert::Advance(float seconds) {
  if (showing_) shownFor_ += seconds;
}

bool HouseAdvert::Close(bool force) {
  // Force skips the two-second wait, but with no advert showing even a forced close returns false.
  if (!showing_ || (!force && !closable())) return false;
  showing_ = false;
  return true;
}

}  // namespace ft::view
