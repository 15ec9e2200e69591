#pragma once
// The page opens only web addresses: a link of the game that names another
// scheme (javascript:, file:, a store's own scheme) is refused.

#include <cctype>
#include <string_view>

namespace ft::web {

// True for an http or https address with no spaces or control characters.
inline bool IsWebAddress(std::string_view address) {
  auto startsWith = [address](std::string_view scheme) {
    if (address.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (!startsWith("https://") && !startsWith("http://")) return false;
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace ft::web
