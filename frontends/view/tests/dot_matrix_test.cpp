#include "frontends/view/dot_matrix.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "shell/screen_layout.h"

namespace ft::view {
namespace {

TEST(DotMatrix, Utf8IsReadCharacterByCharacter) {
  EXPECT_EQ(DecodeUtf8("BANK \xC2\xA3"
                       "5"),
            (std::vector<char32_t>{U'B', U'A', U'N', U'K', U' ', U'\u00A3', U'5'}));
  EXPECT_EQ(DecodeUtf8("A\xC2"), (std::vector<char32_t>{U'A', U'\uFFFD'}));
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "B"),
            (std::vector<char32_t>{U'\uFFFD', U'B'}));
}

TEST(DotMatrix, LowerCaseReadsAsUpperAndUnknownShowsABox) {
  EXPECT_EQ(GlyphFor(U'q'), GlyphFor(U'Q'));
  EXPECT_FALSE(HasGlyph(U'\u20AC'));
  EXPECT_NE(GlyphFor(U'\u00A3'), GlyphFor(U'\u20AC'));
}

// Every character the machine writes on its message line during a whole
// game, and every caption of the layout, has a glyph of its own.
TEST(DotMatrix, EveryCharacterTheGameShowsHasAGlyph) {
  std::set<char32_t> seen;
  auto note = [&](std::string_view text) {
    for (char32_t c : DecodeUtf8(text)) seen.insert(c);
  };
  script::HeadlessGame run(5);
  for (const ControlEntry& e : run.game.layout.entries()) {
    if (e.kind == ControlKind::Label) note(static_cast<const Label*>(e.control)->text.view());
  }
  script::PlayDemo(run.game, script::kHeadlessFrameSeconds,
                   [&](long long) { note(run.game.layout.LCDText.text.view()); });
  for (char32_t c : seen) EXPECT_TRUE(HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
}

// The text lights the dots its glyphs have, centred on the display, and no
// others; a shorter text after a longer one leaves nothing of the first.
TEST(DotMatrix, LightsTheDotsOfTheTextAndNoOthers) {
  DotDisplay display({0, 0, 120, 30}, 3);
  display.Show("WWW");
  display.Show("L");
  const int first = (display.columns() - DotDisplay::kGlyphWidth) / 2;
  const Glyph& g = GlyphFor(U'L');
  for (int row = 0; row < DotDisplay::kRows; ++row) {
    for (int col = 0; col < display.columns(); ++col) {
      const int x = col - first;
      const bool on = x >= 0 && x < 5 && (g[static_cast<std::size_t>(row)] & (0x10 >> x)) != 0;
      EXPECT_EQ(display.Lit(col, row), on) << "row " << row << " column " << col;
    }
  }
}

TEST(DotMatrix, TextLongerThanTheDisplayIsCutAtItsLastCharacter) {
  DotDisplay display({0, 0, 120, 30}, 2);
  display.Show(
      "\xC2\xA3"
      "1234");
  // The pound sign and the 1, and nothing after: the last column is the 1's.
  EXPECT_EQ(display.columns(), 11);
  for (int row = 0; row < DotDisplay::kRows; ++row) {
    const bool poundDot = (GlyphFor(U'\u00A3')[static_cast<std::size_t>(row)] & 0x10) != 0;
    EXPECT_EQ(display.Lit(0, row), poundDot) << row;
    const bool oneDot = (GlyphFor(U'1')[static_cast<std::size_t>(row)] & 0x01) != 0;
    EXPECT_EQ(display.Lit(10, row), oneDot) << row;
  }
}

// The dots fill the display with a margin of one dot, and stay inside it.
TEST(DotMatrix, TheDotsLieInsideTheDisplay) {
  const Rect lcd{40, 1500, 1000, 96};
  DotDisplay display(lcd, 26);
  EXPECT_GE(display.DotX(0) - display.pitch() / 2, lcd.x);
  EXPECT_LE(display.DotX(display.columns() - 1) + display.pitch() / 2, lcd.x + lcd.w);
  EXPECT_GE(display.DotY(0) - display.pitch() / 2, lcd.y);
  EXPECT_LE(display.DotY(DotDisplay::kRows - 1) + display.pitch() / 2, lcd.y + lcd.h);
  EXPECT_NEAR(display.DotX(0) - lcd.x, lcd.x + lcd.w - display.DotX(display.columns() - 1), 0.01);
}

}  // namespace
}  // namespace ft::view
