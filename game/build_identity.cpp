// The build's identity, which cmake/build_identity.cmake writes into a header
// at every build from the game's version and the core's sources.

#include "ft_build_identity.h"
#include "game/game_record.h"

namespace ft {

std::string_view GameVersion() { return FT_GAME_VERSION; }
std::string_view CoreSourcesHash() { return FT_CORE_SOURCES_HASH; }

}  // namespace ft
