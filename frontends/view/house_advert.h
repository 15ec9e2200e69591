#pragma once
// The advertising service of the front ends: a house advert for the maker's
// other game, Vortane, shown over the machine after a game. No network is
// involved. The service is initialised and ready once the advert's art has
// been drawn; the advert can be closed after two seconds, or at once with Esc.

#include "platform/platform.h"

namespace ft::view {

class HouseAdvert final : public AdvertService {
 public:
  static constexpr float kSecondsBeforeClose = 2;

  bool IsInitialized() const override { return artLoaded_; }
  bool IsReady() const override { return artLoaded_; }
  void ShowDefault() override;

  void ArtLoaded() { artLoaded_ = true; }
  // Real time passing while the advert shows.
  void Advance(float seconds);
  bool showing() const { return showing_; }
  bool closable() const { return showing_ && shownFor_ >= kSecondsBeforeClose; }
  float shownFor() const { return shownFor_; }
  // Closes the advert if it may be closed yet; force closes it in any case.
  bool Close(bool force = false);
  int timesShown() const { return timesShown_; }

 private:
  bool artLoaded_ = false;
  bool showing_ = false;
  float shownFor_ = 0;
  int timesShown_ = 0;
};

}  // namespace ft::view
