#pragma once
// Where the desktop platform tells the player about a problem it works around
// (a damaged or unwritable records file, a missing sound device): one line
// each, without the program's name, which the receiver adds.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "shell/text_format.h"

namespace ft::desktop {

using Reporter = std::function<void(std::string_view line)>;

// Prints a report on standard error under the program's name. Whatever the
// line quotes (a path, an address, a script's text), it reaches the terminal
// as one line with no control bytes.
inline void ReportLine(std::string_view line) {
  const std::string shown = EscapeForLine(line);
  std::fprintf(stderr, "fruit-trails: %s\n", shown.c_str());
}

}  // namespace ft::desktop
