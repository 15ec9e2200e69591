#pragma once
// What the link settings targets share: a finding's report, and whether two
// sets of addresses are the same.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/link_settings.h"

namespace ft::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail, const char* input,
                              std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\n%s:\n%.*s\n", what, static_cast<int>(detail.size()), detail.data(), input,
               static_cast<int>(text.size()), text.data());
  std::abort();
}

inline bool Same(const LinkSettings& a, const LinkSettings& b) {
  return a.storePage == b.storePage && a.otherGamePage == b.otherGamePage &&
         a.privacyPolicy == b.privacyPolicy && a.developerPage == b.developerPage;
}

}  // namespace ft::fuzz
