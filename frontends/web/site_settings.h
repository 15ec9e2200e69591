#pragma once
// The site's settings: links.conf beside the page, in the desktop's links.conf
// format (`name = address` lines), sets the addresses the game opens for the
// site that hosts it. The page fetches it before the game starts; with no
// such file the built-in addresses stand.

#include <cstddef>
#include <string_view>

#include "frontends/web/web_store.h"
#include "shell/link_settings.h"

namespace ft::web {

inline constexpr const char* kSiteSettingsFile = "links.conf";

// What the page found: no file, its text (`size` is the whole file's size,
// which may be more than the text it handed over when the file is too
// large), or a fault fetching it.
struct SiteSettingsFile {
  enum class Found { Absent, Text, Failed };
  Found found = Found::Absent;
  std::string_view text;
  std::size_t size = 0;
  std::string_view error;
};

// The addresses for this site: the built-in ones, or the file's. A file that
// could not be fetched, is larger than kLinkSettingsLimit or holds a fault is
// reported in one line naming the file (and the line) and the built-in
// addresses are used.
LinkSettings ReadSiteSettings(const SiteSettingsFile& file, const Reporter& report);

}  // namespace ft::web
