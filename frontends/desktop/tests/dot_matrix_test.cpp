#include "frontends/desktop/dot_matrix.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontends/desktop/canvas.h"
#include "platform/headless.h"
#include "script/player.h"
#include "script/script_runner.h"
#include "shell/game.h"
#include "shell/screen_layout.h"

namespace ft::desktop {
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
  HeadlessPlatform platform;
  platform.random.Reseed(5);
  Game game(platform.View());
  game.Start();
  for (const ControlEntry& e : game.layout.entries()) {
    if (e.kind == ControlKind::Label) note(static_cast<const Label*>(e.control)->text.view());
  }
  script::PlayDemo(game, script::kHeadlessFrameSeconds,
                   [&](long long) { note(game.layout.LCDText.text.view()); });
  for (char32_t c : seen) EXPECT_TRUE(HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
}

// The dots of a character land where its glyph has them, in the lit colour,
// and the rest of the display stays dark.
TEST(DotMatrix, LightsTheDotsOfTheText) {
  DotMatrix display(120, 30, 3);
  Surface s = NewSurface(display.width(), display.height());
  const Rgba lit = Hex(0x20ff40);
  display.Render("L", lit, s.get());
  Canvas c(s.get());
  const int first = (display.columns() - 5) / 2;
  const Glyph& g = GlyphFor(U'L');
  for (int row = 0; row < DotMatrix::kRows; ++row) {
    for (int col = 0; col < display.columns(); ++col) {
      const int x = col - first;
      const bool on = x >= 0 && x < 5 && (g[static_cast<std::size_t>(row)] & (0x10 >> x)) != 0;
      const Rgba p = c.Pixel(static_cast<int>(display.DotX(col)), static_cast<int>(display.DotY(row)));
      if (on) {
        EXPECT_GT(p.g, 200) << "row " << row << " column " << col;
      } else {
        EXPECT_LT(p.g, 60) << "row " << row << " column " << col;
      }
    }
  }
}

}  // namespace
}  // namespace ft::desktop
