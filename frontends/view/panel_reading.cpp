/*
 * Asks each source of panels in turn and stops at the first that fills the reading; otherwise the
 * reading is reset to None.
 */
#include "frontends/view/panel_reading.h"

#include "frontends/view/recall.h"
#include "frontends/view/screen_view.h"

namespace ft::view {

void ReadShownPanel(const ScreenView& view, const RecallPanels& recall, const Game& game,
                    const HouseAdvert& advert, PanelReading& out) {
  if (view.ReadOverlay(advert, out) || recall.Read(game, advert, out) || view.ReadGamePanel(out)) return;
  out.Start(PanelKind::None);
}

}  // namespace ft::view
