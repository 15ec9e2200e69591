// links.conf as the desktop reads it: any text is either refused with a
// one-line "LINE: reason", leaving the addresses as they were, or read into
// four addresses that are all web pages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/link_settings.h"
#include "tests/fuzz/game_driver.h"
#include "tests/fuzz/link_checks.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view text) {
  ft::fuzz::Fail(what, detail, "links file", text);
}

using ft::fuzz::Same;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ft::LinkSettings defaults;
  ft::LinkSettings settings;
  std::string error;
  const bool taken = ft::ReadLinkSettings(text, settings, error);
  ft::fuzz::CountAccepted("links files", taken);
  if (!taken) {
    if (error.empty() || error.find('\n') != std::string::npos)
      Fail("a refusal without one line", error, text);
    if (!Same(settings, defaults)) Fail("a refused file changed the addresses", error, text);
    return 0;
  }
  for (const std::string* address :
       {&settings.storePage, &settings.otherGamePage, &settings.privacyPolicy, &settings.developerPage}) {
    if (!ft::IsWebAddress(*address)) Fail("an address that is not a web page was taken", *address, text);
  }
  return 0;
}
