#pragma once
// The screen's controls as plain data. The layout owns them, the components
// write into them, and a front end reads them back every frame to draw.
// Nothing here allocates once a control exists, so a frame step can recolour
// and relabel freely.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ft {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

// Fixed-capacity text so that rewriting a label every frame never touches the
// heap. Every message of the game fits well within the capacity; anything
// longer is cut at a character boundary.
class Text {
 public:
  static constexpr std::size_t kCapacity = 63;

  Text() = default;
  Text(std::string_view s) { Set(s); }  // NOLINT(google-explicit-constructor)
  Text(const Text& other) { CopyFrom(other); }
  Text& operator=(const Text& other) {
    if (this != &other) CopyFrom(other);
    ++writes_;
    return *this;
  }

  void Set(std::string_view s) {
    std::size_t n = s.size() < kCapacity ? s.size() : kCapacity;
    // Never split a UTF-8 sequence (the pound sign is two bytes).
    while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    // An empty view may have no storage at all.
    if (n != 0) std::memcpy(buf_, s.data(), n);
    buf_[n] = '\0';
    len_ = n;
    ++writes_;
  }
  // How many times the text has been written: a writer that remembers the
  // count after its own write knows whether anyone has written since.
  std::uint64_t writes() const { return writes_; }
  Text& operator=(std::string_view s) {
    Set(s);
    return *this;
  }
  std::string_view view() const { return {buf_, len_}; }
  const char* c_str() const { return buf_; }
  bool empty() const { return len_ == 0; }
  friend bool operator==(const Text& t, std::string_view s) { return t.view() == s; }

 private:
  void CopyFrom(const Text& other) {
    std::memcpy(buf_, other.buf_, sizeof buf_);
    len_ = other.len_;
  }

  char buf_[kCapacity + 1] = {};
  std::size_t len_ = 0;
  std::uint64_t writes_ = 0;
};

// A text label: its text and its colour (the step labels of the board use the
// colour as their lamp).
struct Label {
  Text text;
  Color color;
  bool visible = true;
};

// An image: shown or hidden, tinted, and placed in layout units.
struct Image {
  Color color;
  bool visible = true;
  Vec2 position;
};

// A button is an image whose colour is its lamp, plus the operation it calls.
struct Button {
  Image image;
};

// A panel (the credits and the rate prompt) is either shown or hidden.
struct Panel {
  bool visible = false;
};

}  // namespace ft
