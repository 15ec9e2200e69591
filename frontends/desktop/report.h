#pragma once
// Where the desktop platform tells the player about a problem it works around
// (a damaged or unwritable records file, a missing sound device): one line
// each, without the program's name, which the receiver adds.

#include <functional>
#include <string_view>

namespace ft::desktop {

using Reporter = std::function<void(std::string_view line)>;

}  // namespace ft::desktop
