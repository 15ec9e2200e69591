#include "frontends/view/lettering.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ft::view {

namespace {

// Advance widths of DejaVu Sans Bold in thousandths of the letter size.
struct Advance {
  char c;
  short width;
};
// clang-format off
constexpr Advance kAdvances[] = {
    {' ', 348}, {'A', 774}, {'B', 762}, {'C', 734}, {'D', 830}, {'E', 683}, {'F', 683}, {'G', 821},
    {'H', 837}, {'I', 372}, {'J', 372}, {'K', 775}, {'L', 637}, {'M', 995}, {'N', 837}, {'O', 850},
    {'P', 733}, {'Q', 850}, {'R', 770}, {'S', 720}, {'T', 682}, {'U', 812}, {'V', 774}, {'W', 1103},
    {'X', 771}, {'Y', 724}, {'Z', 725}, {'0', 696}, {'1', 696}, {'2', 696}, {'3', 696}, {'4', 696},
    {'5', 696}, {'6', 696}, {'7', 696}, {'8', 696}, {'9', 696}, {'!', 456}, {'?', 580}, {'.', 380},
    {',', 380}, {':', 400}, {';', 400}, {'-', 415}, {'+', 838}, {'=', 838}, {'$', 696}, {'%', 1002},
    {'&', 872}, {'\'', 306}, {'"', 521}, {'(', 457}, {')', 457}, {'/', 365}, {'*', 523}, {'#', 838},
};
// clang-format on
constexpr short kPoundWidth = 696;
constexpr short kWideWidth = 1103;
// The painters keep a margin of 5 units each side of a text.
constexpr float kSideMargins = 10;

short AdvanceOf(char32_t c) {
  if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';  // drawn as capitals' widths at most
  if (c == U'\u00A3') return kPoundWidth;
  for (const Advance& a : kAdvances) {
    if (static_cast<char32_t>(static_cast<unsigned char>(a.c)) == c) return a.width;
  }
  return kWideWidth;
}

float Linear(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// The sRGB value whose luminance is l.
float Encoded(float l) {
  l = std::clamp(l, 0.0f, 1.0f);
  return l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
}

}  // namespace

float TextWidth(std::string_view utf8, float size) {
  long thousandths = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c = b;
    std::size_t used = 1;
    if (b >= 0xC0 && i + 1 < utf8.size()) {
      c = b == 0xC2 ? static_cast<unsigned char>(utf8[i + 1]) : 0xFFFD;
      used = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    }
    thousandths += AdvanceOf(c);
    i += used;
  }
  // The outline is a twelfth of the size, at least one unit, on each side.
  const float outline = std::max(1.0f, std::floor(size / 12));
  return static_cast<float>(thousandths) * size / 1000 + 2 * outline;
}

float FittedSize(std::string_view utf8, float width, float preferred) {
  float size = preferred;
  const float room = width - kSideMargins;
  const float at = TextWidth(utf8, size);
  if (at > room) size = std::floor(size * room / at);
  return std::max(size, kLeastTextSize);
}

float Luminance(const Color& c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color InkOn(const Color& face, bool unlit) {
  constexpr Color kWhite{1, 1, 1, 1};
  constexpr Color kBlack{0, 0, 0, 1};
  // A little over the 4.5:1 that text must have.
  constexpr float kReadable = 4.6f;
  const float face_ = Luminance(face);
  if (unlit) {
    // The dimmest grey that still reads on the face.
    const float wanted = kReadable * (face_ + 0.05f) - 0.05f;
    if (wanted < 1) {
      const float v = Encoded(wanted);
      return {v, v, v, 1};
    }
  }
  return Contrast(kWhite, face) >= Contrast(kBlack, face) ? kWhite : kBlack;
}

}  // namespace ft::view
