// The board as the reels see it: each call of the link passes on to the
// board's own function of that name.

#include "board/trail_controller.h"

namespace ft {

namespace {
TrailControllerScript& Board(TrailLink& link) { return static_cast<TrailControllerScript&>(link); }
const TrailControllerScript& Board(const TrailLink& link) {
  return static_cast<const TrailControllerScript&>(link);
}
}  // namespace

void TrailLink::ClearAllTrails() { Board(*this).ClearAllTrails(); }
void TrailLink::TrailToIdle() { Board(*this).TrailToIdle(); }
void TrailLink::MakeExchangeButtonsVisible() { Board(*this).MakeExchangeButtonsVisible(); }
void TrailLink::FlashExchangeButtons() { Board(*this).FlashExchangeButtons(); }
bool TrailLink::ExchangeOnOffer() const { return Board(*this).ExchangeOnOffer(); }
void TrailLink::RestartBigShotCounter() { Board(*this).RestartBigShotCounter(); }
void TrailLink::RestartFeaturePicker() { Board(*this).RestartFeaturePicker(); }
int TrailLink::TakePickerDraw() { return Board(*this).TakePickerDraw(); }

}  // namespace ft
