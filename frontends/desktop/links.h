#pragma once
// The desktop's links: the addresses, from links.conf in the data directory
// where there is one, and the opener that hands them to the system.

#include <cstddef>
#include <string>
#include <string_view>

#include "frontends/desktop/report.h"
#include "platform/platform.h"
#include "shell/link_settings.h"

namespace ft::desktop {

inline constexpr const char* kLinksFileName = "links.conf";
inline constexpr std::size_t kLinksFileLimit = kLinkSettingsLimit;

// The built-in addresses, or those of dataDir/links.conf. A file that cannot
// be read, is too large or holds a fault (an address that is not a web page,
// say) is reported in one line and the built-in addresses are used.
LinkSettings ReadLinksFile(const std::string& dataDir, const Reporter& report);

// Hands web pages to the system's browser or store, with no shell involved;
// any other address is refused with a line saying so.
class SdlLinks final : public Links {
 public:
  explicit SdlLinks(Reporter report) : report_(std::move(report)) {}
  void Open(std::string_view address) override;

 private:
  Reporter report_;
};

}  // namespace ft::desktop
