#include "frontends/web/site_settings.h"

#include <string>

namespace ft::web {

namespace {

// The status line shows the report as it stands, so a raw control byte of
// the file's (a stray carriage return, say) is shown as '?'.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

LinkSettings ReadSiteSettings(const SiteSettingsFile& file, const Reporter& report) {
  LinkSettings links;
  auto refuse = [&](std::string_view why) {
    report(std::string(kSiteSettingsFile) + ": " + Printable(why) + "; using the built-in addresses");
  };
  switch (file.found) {
    case SiteSettingsFile::Found::Absent:
      return links;
    case SiteSettingsFile::Found::Failed:
      refuse("cannot be read (" + std::string(file.error.substr(0, 80)) + ")");
      return links;
    case SiteSettingsFile::Found::Text:
      break;
  }
  static_assert(kLinkSettingsLimit == 64 * 1024);
  if (file.size > kLinkSettingsLimit || file.text.size() > kLinkSettingsLimit) {
    refuse("larger than 64 KiB, so not a links file");
    return links;
  }
  std::string error;
  if (!ReadLinkSettings(file.text, links, error)) refuse(error);
  return links;
}

}  // namespace ft::web
