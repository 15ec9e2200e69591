// The identity of the build that played a run, which cmake/build_identity.cmake
// writes into a header at every build.

#include "ft_build_identity.h"
#include "game/game_record.h"
#include "tools/sim/totals.h"

namespace ft::sim {

BuildIdentity ThisBuild() {
  return BuildIdentity{std::string(GameVersion()), std::string(CoreSourcesHash()), FT_SIMULATOR_SOURCES_HASH};
}

std::string BuildText(const BuildIdentity& b) {
  return "version " + b.gameVersion + ", core " + b.coreHash + ", simulator " + b.simulatorHash;
}

}  // namespace ft::sim
