#pragma once
// The page opens only web addresses: a link of the game that names another
// scheme (javascript:, file:, a store's own scheme) is refused. The test is
// the game's own, shared with the desktop.

#include "shell/link_settings.h"

namespace ft::web {

using ft::IsWebAddress;

}  // namespace ft::web
