// The web game's site settings (links.conf beside the page) as the page hands
// them over: the first byte says what the page found (no file, a file, a
// failed fetch) and whether the file was larger than the text handed over;
// the rest is the text, or the failure's reason. Whatever it is, at most one
// line is reported, free of raw control bytes, and the addresses are either
// the built-in ones (after a report) or web pages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/web/site_settings.h"
#include "tests/fuzz/game_driver.h"
#include "tests/fuzz/link_checks.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view text) {
  ft::fuzz::Fail(what, detail, "site settings", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Found = ft::web::SiteSettingsFile::Found;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ft::web::SiteSettingsFile file;
  file.found = static_cast<Found>(data[0] % 3);
  if (file.found == Found::Failed) {
    file.error = text;
  } else if (file.found == Found::Text) {
    file.text = text;
    file.size = (data[0] & 4) != 0 ? text.size() + ft::kLinkSettingsLimit : text.size();
  }
  int reports = 0;
  std::string report;
  const ft::LinkSettings links = ft::web::ReadSiteSettings(file, [&](std::string_view line) {
    ++reports;
    report = line;
  });
  if (reports > 1) Fail("reported more than once", report, text);
  ft::fuzz::CountAccepted("site settings", file.found == Found::Text && reports == 0);
  for (char c : report) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      Fail("a report with a raw control byte", report, text);
  }
  if (reports == 1 || file.found != Found::Text) {
    if (!ft::fuzz::Same(links, ft::LinkSettings{}))
      Fail("addresses other than the built-in ones", report, text);
    if (file.found == Found::Absent && reports != 0) Fail("a report with no file", report, text);
    return 0;
  }
  for (const std::string* address :
       {&links.storePage, &links.otherGamePage, &links.privacyPolicy, &links.developerPage})
    if (!ft::IsWebAddress(*address)) Fail("an address that is not a web page was taken", *address, text);
  return 0;
}
