#pragma once
// Builds the machine's messages ("BANK £12", "NUDGES 4") in a stack buffer,
// so that rewriting a label every frame never allocates.

#include <charconv>
#include <cstring>
#include <string_view>

namespace ft {

class MessageBuilder {
 public:
  MessageBuilder& Add(std::string_view s) {
    std::size_t n = s.size() < kSize - len_ ? s.size() : kSize - len_;
    std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    return *this;
  }
  MessageBuilder& Add(int value) {
    auto [end, ec] = std::to_chars(buf_ + len_, buf_ + kSize, value);
    if (ec == std::errc()) len_ = static_cast<std::size_t>(end - buf_);
    return *this;
  }
  std::string_view view() const { return {buf_, len_}; }

 private:
  static constexpr std::size_t kSize = 64;
  char buf_[kSize] = {};
  std::size_t len_ = 0;
};

}  // namespace ft
