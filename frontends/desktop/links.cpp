/*
 * Supplies the game's link addresses and opens them. ReadLinksFile starts from the built-in
 * addresses and reads the optional file over them, reporting the reason when it is refused;
 * SdlLinks passes web addresses to SDL and reports the others.
 */
#include "frontends/desktop/links.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "shell/text_format.h"

namespace ft::desktop {

namespace fs = std::filesystem;

LinkSettings ReadLinksFile(const std::string& dataDir, const Reporter& report) {
  LinkSettings links;
  if (dataDir.empty()) return links;
  const fs::path file = fs::path(dataDir) / kLinksFileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) return links;
  const std::string where = EscapeForLine(file.string());
  auto refuse = [&](const std::string& why) {
    report(where + ": " + why + "; using the built-in addresses");
  };

  std::ifstream in(file, std::ios::binary);
  // One byte over the limit is enough to tell a file of exactly 65536 bytes, which is accepted,
  // from a larger one.
  std::vector<char> text(kLinksFileLimit + 1);
  if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read with both eof and fail set, which is the normal
  // case and no error.
  if (in.bad() || (!in && !in.eof())) {
    refuse("cannot be read");
    return links;
  }
  const auto size = static_cast<std::size_t>(in.gcount());
  if (size > kLinksFileLimit) {
    refuse("larger than " + std::to_string(kLinksFileLimit / 1024) + " KiB, so not a links file");
    return links;
  }
  std::string error;
  if (!ReadLinkSettings(std::string_view(text.data(), size), links, error)) refuse(EscapeForLine(error));
  return links;
}

void SdlLinks::Open(std::string_view address) {
  // Only the quoted text is cut to 200 characters; the address opened is whole.
  const std::string shown = QuoteForLine(address.substr(0, 200));
  if (!IsWebAddress(address)) {
    report_("not opening " + shown + ": only http:// and https:// addresses are opened");
    return;
  }
  const std::string url(address);
  if (SDL_OpenURL(url.c_str()) != 0) report_("cannot open " + shown + " (" + SDL_GetError() + ")");
}

}  // namespace ft::desktop
